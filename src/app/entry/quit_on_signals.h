#pragma once
// Turns SIGINT and SIGTERM into an ordinary quit of the event loop, so that an interrupted run
// still stops the model (aboutToQuit) and tears down in order. One instance, on the main thread.
#include <QObject>

class QSocketNotifier;

namespace plenthorn {

class QuitOnSignals : public QObject {
public:
    explicit QuitOnSignals(QObject* parent = nullptr);
    ~QuitOnSignals() override;

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace plenthorn

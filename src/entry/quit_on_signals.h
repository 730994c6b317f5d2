#pragma once
// Turns SIGHUP, SIGINT and SIGTERM into an ordinary quit of the event loop, so that an interrupted run
// still stops the model (aboutToQuit) and tears down in order. One instance at a time, on the main
// thread; the previous handlers come back when it goes.
#include <QCoreApplication>
#include <QObject>

#include <csignal>
#include <functional>
#include <iterator>

class QSocketNotifier;

namespace plenthorn {

class QuitOnSignals : public QObject {
public:
    // `quit` runs on the event loop after one of the signals arrived.
    explicit QuitOnSignals(std::function<void()> quit = &QCoreApplication::quit, QObject* parent = nullptr);
    ~QuitOnSignals() override;

    static constexpr int quitSignals[] = {SIGHUP, SIGINT, SIGTERM};

private:
    QSocketNotifier* m_notifier = nullptr;
    struct sigaction m_previous[std::size(quitSignals)] = {};
};

} // namespace plenthorn

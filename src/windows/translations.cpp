/*
 * Loads the built-in English translation into a translator owned by the caller's object and
 * installs it for the whole application.
 */
#include "windows/translations.h"

#include <QCoreApplication>
#include <QTranslator>

namespace plenthorn {

bool installTranslations(QObject* owner) {
    auto* translator = new QTranslator(owner);
    if (!translator->load(QStringLiteral(":/i18n/plenthorn_en.qm"))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace plenthorn

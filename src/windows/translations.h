#pragma once
// The application's own translations, built in. English has one: its plural forms, which Qt leaves
// as written ("%n display(s)") without a translation.
#include <QObject>

namespace plenthorn {

// Installs the translations on the application; they live as long as `owner`. False when none loaded.
bool installTranslations(QObject* owner);

} // namespace plenthorn

#pragma once
// Button titles shown as written: Qt takes a lone "&" for the mark of a keyboard mnemonic.
#include <QString>

namespace plenthorn {

inline QString literalTitle(QString title) {
    return title.replace(u'&', QStringLiteral("&&"));
}

} // namespace plenthorn

#include "engine/indented_json_writer.h"

#include <QLocale>

#include <cmath>

namespace plenthorn {

namespace {

constexpr char hexDigits[] = "0123456789abcdef";

// The short escapes JSON has; the other control characters become \u00XX.
char shortEscape(char16_t c) {
    switch (c) {
    case u'"':
        return '"';
    case u'\\':
        return '\\';
    case u'\b':
        return 'b';
    case u'\f':
        return 'f';
    case u'\n':
        return 'n';
    case u'\r':
        return 'r';
    case u'\t':
        return 't';
    default:
        return 0;
    }
}

} // namespace

void IndentedJsonWriter::key(std::string_view name) {
    beginValue();
    m_text += '"';
    m_text.append(name.data(), qsizetype(name.size()));
    m_text += "\": ";
    m_afterKey = true;
}

// Runs of characters that need no escape go through Qt's UTF-8 encoder in one piece.
void IndentedJsonWriter::value(QStringView text) {
    beginValue();
    m_text += '"';
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        const char escape = shortEscape(c);
        // Controls, and halves of a pair that UTF-8 cannot carry, are escaped as Qt does.
        if (!escape && c >= 0x20 && !QChar::isSurrogate(c))
            continue;
        m_text += text.sliced(plainFrom, i - plainFrom).toUtf8();
        appendEscape(c, escape);
        plainFrom = i + 1;
    }
    m_text += text.sliced(plainFrom).toUtf8();
    m_text += '"';
}

void IndentedJsonWriter::appendEscape(char16_t c, char escape) {
    m_text += '\\';
    if (escape) {
        m_text += escape;
        return;
    }
    const char digits[] = {'u', hexDigits[c >> 12], hexDigits[(c >> 8) & 0xf], hexDigits[(c >> 4) & 0xf],
                           hexDigits[c & 0xf]};
    m_text.append(digits, sizeof digits);
}

void IndentedJsonWriter::value(bool flag) {
    beginValue();
    m_text += flag ? "true" : "false";
}

void IndentedJsonWriter::value(double number) {
    beginValue();
    // Whole numbers as integers, as Qt keeps them; any other in the shortest form that reads back equal.
    constexpr double exactLimit = 9007199254740992.0; // 2^53
    if (std::trunc(number) == number && std::abs(number) <= exactLimit)
        m_text += QByteArray::number(static_cast<qint64>(number));
    else
        m_text += QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
}

QByteArray IndentedJsonWriter::finish() {
    m_text += '\n';
    return std::move(m_text);
}

// Each item of an array or object starts on its own line; a key's value follows the key.
void IndentedJsonWriter::beginValue() {
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_hasItems.empty())
        return;
    if (m_hasItems.back())
        m_text += ",\n";
    m_hasItems.back() = true;
    indent(m_hasItems.size());
}

void IndentedJsonWriter::open(char bracket) {
    beginValue();
    m_text += bracket;
    m_text += '\n';
    m_hasItems.push_back(false);
}

// An empty container keeps its line break: "[\n]", as Qt writes it.
void IndentedJsonWriter::close(char bracket) {
    if (m_hasItems.back())
        m_text += '\n';
    m_hasItems.pop_back();
    indent(m_hasItems.size());
    m_text += bracket;
}

void IndentedJsonWriter::indent(std::size_t level) {
    m_text.append(4 * qsizetype(level), ' ');
}

} // namespace plenthorn

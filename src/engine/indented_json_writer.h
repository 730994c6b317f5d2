#pragma once
// Writes JSON text byte for byte as QJsonDocument::toJson(Indented) writes the same values: four
// spaces a level, `"key": value`, UTF-8 with Qt's escapes, a line break after the top-level value.
// Our own because Qt's writer needs a whole QJson tree built first, which costs more than the writing.
// The caller writes one top-level value, keys in the order wanted, and only finite numbers.
#include <QByteArray>
#include <QStringView>

#include <string_view>
#include <vector>

namespace plenthorn {

class IndentedJsonWriter {
public:
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void key(std::string_view name); // plain ASCII that needs no escape
    void value(QStringView text);
    void value(bool flag);
    void value(double number);
    QByteArray finish();

private:
    void beginValue();
    void open(char bracket);
    void close(char bracket);
    void indent(std::size_t level);
    void appendEscape(char16_t c, char escape);

    QByteArray m_text;
    std::vector<bool> m_hasItems; // one per open array or object
    bool m_afterKey = false;
};

} // namespace plenthorn

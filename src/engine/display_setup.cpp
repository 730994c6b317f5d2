/*
 * Gives a remembered display setup its user-facing name, finds its target display, and builds its
 * signature from the displays' uuids in code-point order. The free functions keep setup lists
 * consistent: renewRepeatedIds makes ids unique with a UUID source, and userChoicesDigest hashes
 * only the user's choices, so usage times and newly seen displays leave it unchanged.
 */
#include "engine/display_setup.h"

#include <QCoreApplication>
#include <QHashFunctions>
#include <QSet>

#include <algorithm>
#include <utility>

namespace plenthorn {

namespace {

// Spaces (category Zs) and tabs; line breaks are not blank here, unlike QString::trimmed().
bool isBlank(QStringView text) {
    // An empty string counts as blank, so an empty custom name also falls back to the generated
    // name.
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
    });
}

std::vector<DisplaySnapshot> externalDisplaysLeftToRight(const std::vector<DisplaySnapshot>& displays) {
    std::vector<DisplaySnapshot> external;
    std::copy_if(displays.begin(), displays.end(), std::back_inserter(external),
                 [](const DisplaySnapshot& d) { return !d.isBuiltin; });
    std::stable_sort(
        external.begin(), external.end(),
        [](const DisplaySnapshot& a, const DisplaySnapshot& b) { return a.frame.minX() < b.frame.minX(); });
    return external;
}

// Keeps the first of each name; canonically equivalent spellings count as the same name.
QStringList distinctNames(const QStringList& names) {
    QStringList kept;
    QStringList seen;
    for (const QString& name : names) {
        // Comparing NFD forms treats a precomposed "é" and "e" plus a combining accent as the same
        // name.
        const QString canonical = name.normalized(QString::NormalizationForm_D);
        if (seen.contains(canonical))
            continue;
        seen << canonical;
        kept << name;
    }
    return kept;
}

// The code point at `i`, and how many UTF-16 units it takes; a lone surrogate stands for itself.
std::pair<char32_t, qsizetype> codePointAt(QStringView text, qsizetype i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text[i + 1]), 2};
    return {c.unicode(), 1};
}

} // namespace

QString DisplaySetup::displayName() const {
    if (!customName || isBlank(*customName))
        return generatedName();
    return *customName;
}

QString DisplaySetup::generatedName() const {
    const std::vector<DisplaySnapshot> external = externalDisplaysLeftToRight(displays);
    if (external.empty())
        return QCoreApplication::translate("DisplaySetup", "Built-in Display Only");
    QStringList names;
    for (const DisplaySnapshot& display : external)
        names << display.name;
    const QStringList distinct = distinctNames(names);
    // Examples: externals named A, B give "A + B"; A, A, B give "A + B" with the repeat dropped;
    // S, S give "S × 2"; a single S gives "S".
    if (distinct.size() >= 2)
        return distinct.join(QStringLiteral(" + "));
    if (names.size() > 1)
        return distinct.first() + QStringLiteral(" \u00D7 ") + QString::number(names.size());
    return distinct.first();
}

std::optional<DisplaySnapshot> DisplaySetup::targetDisplay() const {
    for (const DisplaySnapshot& display : displays)
        if (display.uuid == targetDisplayUUID)
            return display;
    return std::nullopt;
}

QString DisplaySetup::signatureOf(const std::vector<DisplaySnapshot>& displays) {
    QStringList identities;
    identities.reserve(qsizetype(displays.size()));
    for (const DisplaySnapshot& display : displays)
        identities << display.uuid;
    // Sorting makes the signature independent of the order the displays were seen in.
    std::sort(identities.begin(), identities.end(),
              [](const QString& a, const QString& b) { return lessByScalarValues(a, b); });
    return identities.join(QLatin1Char('|'));
}

bool lessByScalarValues(QStringView a, QStringView b) {
    qsizetype i = 0;
    qsizetype j = 0;
    // A proper prefix sorts first, and equal strings give false. Scalar order differs from UTF-16
    // order when a surrogate pair meets a character from U+E000 to U+FFFF: U+FF21 sorts before
    // U+1F600 here, though its code unit 0xFF21 is above the pair's 0xD83D.
    while (i < a.size() && j < b.size()) {
        const auto [ca, na] = codePointAt(a, i);
        const auto [cb, nb] = codePointAt(b, j);
        if (ca != cb)
            return ca < cb;
        i += na;
        j += nb;
    }
    return i == a.size() && j < b.size();
}

std::vector<RenewedId> renewRepeatedIds(std::vector<DisplaySetup>& setups, UuidSource& uuids) {
    QSet<QUuid> taken; // every id in the list, so that a new one never takes a later setup's
    taken.reserve(qsizetype(setups.size()));
    for (const DisplaySetup& setup : setups)
        taken.insert(setup.id);
    // When the set is as large as the list, no id repeats and nothing changes.
    if (std::size_t(taken.size()) == setups.size())
        return {};
    std::vector<RenewedId> renewed;
    QSet<QUuid> seen;
    for (std::size_t i = 0; i < setups.size(); ++i) {
        if (!seen.contains(setups[i].id)) {
            seen.insert(setups[i].id);
            continue;
        }
        QUuid fresh = uuids.newUuid();
        // A null UUID, or any id already in the list, is drawn again.
        while (taken.contains(fresh) || fresh.isNull())
            fresh = uuids.newUuid();
        taken.insert(fresh);
        seen.insert(fresh);
        // Example: ids A, B, A renew only index 2, reported as {2, A}.
        renewed.push_back({i, std::exchange(setups[i].id, fresh)});
    }
    return renewed;
}

std::size_t userChoicesDigest(const std::vector<DisplaySetup>& setups) {
    std::size_t digest = qHash(setups.size());
    // has_value is hashed on its own, so no name and an empty name digest differently; seeding
    // with the size and chaining each setup make the digest depend on count and order.
    for (const DisplaySetup& s : setups)
        digest =
            qHashMulti(digest, s.id, s.customName.has_value(), s.customName.value_or(QString()),
                       s.targetDisplayUUID, static_cast<int>(s.dock.edge), s.dock.tileSize, s.dock.autohide);
    return digest;
}

} // namespace plenthorn

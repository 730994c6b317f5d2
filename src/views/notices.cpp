/*
 * Builds the notice cards' texts and buttons. The accessibility notice wires its buttons to
 * granting access and opening the privacy pane, the spaces notice opens Desktop & Dock, and
 * UnsavedNotice follows the model's unsaved state. UnsavedNotice reruns follow on each
 * unsavedChanged signal, so its title, message and visibility change together. Text from the
 * system is bounded and set apart before it enters a translated sentence.
 */
#include "views/notices.h"

#include "app/system_actions.h"
#include "app/system_helpers.h"
#include "ui/literal_title.h"
#include "ui/system_colours.h"
#include "ui/text_style.h"

#include <QFileInfo>
#include <QStringList>

namespace plenthorn {

AccessibilityNotice::AccessibilityNotice(AppModel& model, Accessibility& accessibility, UrlOpener& urls,
                                         SystemInfo& system, QWidget* parent)
    : NoticeCard(Symbol::handRaisedFill, systemColour::blue(),
                 tr("Allow Plenthorn to keep the Dock in place"), message(privacyPaneName(system)), {},
                 parent),
      m_grant(makeProminentButton(tr("Grant Access…"), false)),
      m_openPane(new QPushButton(literalTitle(tr("Open Privacy & Security")))) {
    addAction(m_grant);
    addAction(m_openPane);
    // The lambdas hold the model, accessibility and URL opener by reference, so these must outlive
    // the card.
    connect(m_grant, &QPushButton::clicked, this,
            [&accessibility, &model] { grantAccess(accessibility, model); });
    connect(m_openPane, &QPushButton::clicked, this, [&urls] { openAccessibilityPane(urls); });
}

QString AccessibilityNotice::message(const QString& paneName) {
    return tr("Turn on Plenthorn in Privacy & Security › %1. Plenthorn uses it only to stop other displays "
              "from summoning the Dock and to find where the Dock is — it never reads what you type or "
              "what’s on screen.")
        .arg(paneName);
}

SeparateSpacesNotice::SeparateSpacesNotice(UrlOpener& urls, QWidget* parent)
    : NoticeCard(Symbol::rectangleSplit3x1Fill, systemColour::orange(),
                 tr("Turn on “Displays have separate Spaces”"),
                 tr("With this setting off, macOS keeps the Dock on the main display only. Turn it on in "
                    "Desktop & Dock, then log out and back in."),
                 {}, parent),
      m_openPane(new QPushButton(literalTitle(tr("Open Desktop & Dock")))) {
    addAction(m_openPane);
    connect(m_openPane, &QPushButton::clicked, this, [&urls] { openDesktopAndDockPane(urls); });
}

UnsavedNotice::UnsavedNotice(AppModel& model, QWidget* parent)
    : NoticeCard(Symbol::exclamationmark, systemColour::orange(), title(model.unsaved()), {}, {}, parent),
      m_model(model) {
    connect(&model, &AppModel::unsavedChanged, this, &UnsavedNotice::follow);
    // Called once directly so the card matches the model before any signal arrives.
    follow();
}

void UnsavedNotice::follow() {
    titleLabel()->setText(title(m_model.unsaved()));
    setMessage(message(m_model.unsaved()));
    // Title and message are updated even while hidden, so they are current when the card shows
    // again.
    setVisible(m_model.unsaved().showsNotice());
}

QString UnsavedNotice::title(const UnsavedChanges& unsaved) {
    // Pending saves outrank settings kept this run only, which outrank an unreadable setups file,
    // in choosing the one title.
    if (unsaved.any())
        return tr("Changes not saved yet");
    if (unsaved.settingsThisRunOnly)
        return tr("Changes kept for this run only");
    return tr("Your setups file could not be read");
}

namespace {

// Outside text inside a sentence: one bounded line, long ones shortened in the middle (both ends of a
// path tell the most), with break chances between names, set apart from the sentence's direction.
QString isolatedName(const QString& text) {
    constexpr qsizetype longest = 120;
    QString line = boundedLine(text, 4000);
    if (line.size() > longest)
        line = line.left(longest / 2 - 1) + QStringLiteral("…") + line.right(longest / 2 - 1);
    // U+2068 and U+2069 are the first-strong isolate and pop directional isolate marks, so a
    // right-to-left name cannot reorder the sentence around it.
    return QChar(0x2068) + breakAtSeparators(line) + QChar(0x2069);
}

QString unusableSetupsSentence(const UnusableSetupsFile& file) {
    const QFileInfo found(file.path);
    // With keptAs set the file was renamed: the sentence gives the reason, the new file name and
    // the folder of the original path.
    if (file.keptAs)
        return UnsavedNotice::tr("Your setups file could not be read (%1), so Plenthorn started without the "
                                 "setups it remembered. The file is kept as it was, renamed %2, in %3.")
            .arg(isolatedName(file.reason), isolatedName(QFileInfo(*file.keptAs).fileName()),
                 isolatedName(found.path()));
    return UnsavedNotice::tr("Your setups file %1 could not be read (%2), so Plenthorn started without the "
                             "setups it remembered. It could not be renamed either, so it is left as it is "
                             "and your setups are not saved over it.")
        .arg(isolatedName(file.path), isolatedName(file.reason));
}

} // namespace

// The errors come from the system: bounded, on one line each, breaking between the names of a path.
QString UnsavedNotice::message(const UnsavedChanges& unsaved) {
    // System errors are cut to 200 characters before gaining break chances; names go through
    // isolatedName instead.
    const auto reason = [](const QString& error) { return breakAtSeparators(boundedLine(error, 200)); };
    QStringList sentences;
    if (unsaved.setupsFileUnusable)
        sentences << unusableSetupsSentence(*unsaved.setupsFileUnusable);
    if (unsaved.setups)
        sentences << tr("Your setups could not be saved (%1).").arg(reason(*unsaved.setups));
    if (unsaved.settings)
        sentences << tr("Your settings could not be saved (%1).").arg(reason(*unsaved.settings));
    if (unsaved.settingsThisRunOnly)
        sentences << tr("Your settings file cannot be read (%1). Plenthorn leaves it as it is, so changes to "
                        "your settings last only until Plenthorn quits.")
                         .arg(isolatedName(*unsaved.settingsThisRunOnly));
    // The retry sentence ends the message only while something still waits to be saved.
    if (unsaved.any())
        sentences << tr("Plenthorn keeps your changes and tries again.");
    // Sentences join with single spaces in the order checked; with nothing to report the message
    // is empty.
    return sentences.join(QLatin1Char(' '));
}

} // namespace plenthorn

/*
 * Builds the welcome window's parts: tinted step icons, centred symbols, checklist rows, the step
 * dots, a done badge that grows and fades, and a picture of the menu bar with a pulsing ring. The
 * animated parts follow one pattern. They store a start instant or a tween based on the Executor's
 * clock, an AnimationTicker repaints them while a predicate says motion is running, and painting
 * reads the current time to work out the frame. MenuBarPreview caches the static bar, the ring and
 * the status box, clearing them when the palette, font, edge or clock text changes. Its pulse
 * frames are timed to steps of eased progress rather than a fixed rate.
 */
#include "windows/welcome_parts.h"

#include "ui/animation_ticker.h"
#include "ui/hidden_from_accessibility.h"
#include "ui/motion.h"
#include "ui/soft_shadow.h"
#include "ui/system_colours.h"
#include "ui/text_style.h"
#include "views/status_image.h"
#include "windows/symbol_image.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

namespace plenthorn {

namespace {

const QColor green(52, 199, 89);

class StepIcon : public QWidget {
public:
    // The tile is fixed at 64 × 64, with a shadow in its own tint at 30% alpha that falls 4 points
    // down.
    StepIcon(Symbol symbol, QColor tint) : m_symbol(symbol), m_tint(tint) {
        setFixedSize(64, 64);
        auto* shadow = new QGraphicsDropShadowEffect(this);
        QColor color = m_tint;
        color.setAlphaF(0.3f);
        shadow->setColor(color);
        shadow->setBlurRadius(16);
        shadow->setOffset(0, 4);
        setGraphicsEffect(shadow);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, 0, 64);
        // The gradient runs down the tile's full 64-point height, from a lighter tint at the top
        // to the plain tint at the bottom.
        gradient.setColorAt(0, m_tint.lighter(118));
        gradient.setColorAt(1, m_tint);
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        p.drawRoundedRect(QRectF(0, 0, 64, 64), 16, 16);
        // Placing the 30-point symbol at (17, 17) centres it in the tile, since (64 − 30) / 2 =
        // 17.
        p.drawPixmap(QPointF(17, 17), symbolImage(m_symbol, Qt::white, 30, devicePixelRatioF()));
    }

private:
    Symbol m_symbol;
    QColor m_tint;
};

} // namespace

StepSymbol::StepSymbol(Symbol symbol, std::optional<QColor> colour, int size, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_colour(colour), m_size(size) {
    // The width is fixed at 24 whatever the symbol size, so symbols of different sizes line up in
    // one column.
    setFixedSize(24, size);
}

QColor StepSymbol::colour() const {
    // With no colour given, the palette's secondary text colour is read at each paint, so a theme
    // change is picked up.
    return m_colour.value_or(textColour(palette(), TextColour::secondary));
}

void StepSymbol::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // This centres the symbol in the widget. For example, width 24 with size 17 gives x = 3.5.
    const QPointF at((width() - m_size) / 2.0, (height() - m_size) / 2.0);
    p.drawPixmap(at, symbolImage(m_symbol, colour(), m_size, devicePixelRatioF()));
}

QWidget* makeStepIcon(Symbol symbol, const QColor& tint) {
    return new StepIcon(symbol, tint);
}

// Draws the badge and its children scaled about their centre and faded, as the badge's look says.
class GrowFadeEffect : public QGraphicsEffect {
public:
    GrowFadeEffect(std::function<DoneBadge::Look()> look, QObject* parent)
        : QGraphicsEffect(parent), m_look(std::move(look)) {}

protected:
    void draw(QPainter* p) override {
        const DoneBadge::Look look = m_look();
        // At rest the source is drawn directly, with no offscreen pixmap.
        if (look.scale == 1 && look.opacity == 1)
            return drawSource(p);
        // A fully faded badge draws nothing at all.
        if (look.opacity <= 0)
            return;
        QPoint offset;
        const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset);
        const QPointF centre = sourceBoundingRect(Qt::LogicalCoordinates).center();
        p->save();
        p->setOpacity(p->opacity() * look.opacity);
        p->setRenderHint(QPainter::SmoothPixmapTransform);
        // Translating to the centre, scaling, then translating back scales the badge about its
        // middle rather than its top-left corner.
        p->translate(centre);
        p->scale(look.scale, look.scale);
        p->translate(-centre);
        p->drawPixmap(offset, source);
        p->restore();
    }

private:
    std::function<DoneBadge::Look()> m_look;
};

DoneBadge::DoneBadge(Executor& executor, const QString& title, QWidget* parent)
    : QWidget(parent), m_executor(executor),
      m_ticker(new AnimationTicker(this, [this] { return m_presence.isRunning(m_executor.now()); })) {
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    // The symbol a little larger than the text's size, as in a label with an icon.
    const int symbolSize = static_cast<int>(std::lround(pointSize(TextRole::title3) * 1.3));
    line->addWidget(new StepSymbol(Symbol::checkmarkCircleFill, green, symbolSize, this));
    auto* text = new ElidedLabel(this);
    setTextStyle(text, TextRole::title3, TextColour::green, QFont::Medium);
    text->setText(title);
    line->addWidget(text);
    // The effect asks lookAt for the badge's look on every draw, so the badge follows the tween
    // without storing per-frame state.
    setGraphicsEffect(new GrowFadeEffect([this] { return lookAt(m_executor.now()); }, this));
}

DoneBadge::Look DoneBadge::lookAt(Instant t) const {
    const double presence = m_presence.valueAt(t);
    // Scale is kept just above zero so the transform never collapses. Opacity is clamped to 0–1,
    // while a presence above 1 still enlarges the badge.
    return {std::max(presence, 0.00001), std::clamp(presence, 0.0, 1.0)};
}

void DoneBadge::setPresent(bool present, bool animated) {
    // A pending hide is cancelled first, so showing the badge again while it shrinks is not undone
    // later. std::exchange also zeroes the stored id.
    m_executor.cancelTimer(std::exchange(m_hideTimer, 0));
    if (!animated) {
        // Without animation the tween jumps to its end value and visibility changes at once.
        m_presence = Tween::at(present ? 1 : 0);
        setVisible(present);
        return;
    }
    const Instant now = m_executor.now();
    m_presence.retarget(present ? 1 : 0, now, transitionMotion());
    if (present)
        show();
    else // gone once it has shrunk away
        m_hideTimer = m_executor.scheduleAt(now + seconds(settleTime(transitionMotion())),
                                            [badge = QPointer<DoneBadge>(this)] {
                                                // The QPointer skips the hide if the badge has been
                                                // destroyed. Zeroing m_hideTimer keeps a later
                                                // setPresent from cancelling a timer that has
                                                // already fired.
                                                if (badge) {
                                                    badge->m_hideTimer = 0;
                                                    badge->hide();
                                                }
                                            });
    // The ticker is kicked so repaint frames start for the new target.
    m_ticker->kick();
}

// A done step shows a green check, then the caller's symbol in the default colour, and otherwise
// an orange exclamation mark.
ChecklistIcon checklistIcon(bool isDone, const std::optional<Symbol>& symbol) {
    if (isDone)
        return {Symbol::checkmarkCircleFill, green};
    if (symbol)
        return {*symbol, std::nullopt};
    return {Symbol::exclamationmarkCircleFill, systemColour::orange()};
}

ChecklistRow::ChecklistRow(bool isDone, const std::optional<Symbol>& symbol, const QString& title,
                           QWidget* detail, QWidget* parent)
    : QWidget(parent), m_icon(checklistIcon(isDone, symbol)) {
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 10, 0, 10);
    line->setSpacing(12);
    // A nullopt colour makes StepSymbol fall back to the palette's secondary colour.
    line->addWidget(new StepSymbol(m_icon.symbol, m_icon.color, 17, this));
    m_title = styledLabel(title, TextRole::body, TextColour::primary, this, true);
    line->addWidget(m_title, 1);
    line->addSpacing(8);
    // A detail that is a QLabel gets the callout style in the secondary colour. Any other widget
    // only takes the callout font and keeps its own colours.
    if (detail) {
        if (auto* label = qobject_cast<QLabel*>(detail))
            setTextStyle(label, TextRole::callout, TextColour::secondary);
        else
            detail->setFont(textFont(TextRole::callout, detail->font()));
        line->addWidget(detail);
    }
}

// The resting layout is a transition from the current dot to itself at progress 1, so only the
// current dot is wide.
std::vector<QRectF> stepDotRects(int count, int current) {
    return stepDotRects(count, current, current, 1);
}

// Each dot is 7 wide plus up to 11 more, with 7 between dots. For count 3 going from 0 to 1 at
// progress 0.25, the widths are 15.25, 9.75 and 7, and the dots start at x 0, 22.25 and 39. The
// total stays 46 throughout the move.
std::vector<QRectF> stepDotRects(int count, int from, int to, double progress) {
    std::vector<QRectF> rects;
    double x = 0;
    for (int i = 0; i < count; ++i) {
        const double wide = (i == to ? progress : 0) + (i == from && from != to ? 1 - progress : 0);
        // The width is floored at 0 in case progress falls outside 0–1.
        const double width = std::max(0.0, 7 + 11 * wide);
        rects.emplace_back(x, 0, width, 7);
        x += width + 7;
    }
    return rects;
}

StepDots::StepDots(Executor& executor, int count, int current, QWidget* parent)
    : QWidget(parent), m_executor(executor), m_count(std::max(count, 0)), m_current(current),
      m_previous(current), m_ticker(new AnimationTicker(this, [this] { return progressNow() < 1; })) {
    setFocusPolicy(Qt::NoFocus);
    hideFromAccessibility(*this);
}

void StepDots::setCurrent(int current) {
    if (current == m_current)
        return;
    // The old current dot becomes the one shrinking and the clock restarts. A change made
    // mid-transition therefore starts from the old dot at full width.
    m_previous = m_current;
    m_current = current;
    m_changedAt = m_executor.now();
    m_ticker->kick();
}

double StepDots::progressNow() const {
    // With no change made, progress is already complete, which stops the ticker.
    if (m_previous == m_current)
        return 1;
    return progress(Motion::spring(response, damping), secondsBetween(m_changedAt, m_executor.now()));
}

QSize StepDots::sizeHint() const {
    const auto rects = stepDotRects(m_count, m_current);
    // The width reaches the last dot's right edge, rounded up. Three dots at rest give 46.
    return {rects.empty() ? 0 : static_cast<int>(std::ceil(rects.back().right())), 7};
}

void StepDots::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double t = progressNow();
    const auto rects = stepDotRects(m_count, m_previous, m_current, t);
    const double span = rects.empty() ? 0 : rects.back().right();
    // The row is centred in whatever size the widget is given.
    const QPointF origin((width() - span) / 2.0, (height() - 7) / 2.0);
    // The current dot stands out from the footer as a mark must (3:1).
    const QColor accent = systemColour::nearestReadable(palette().color(QPalette::Highlight),
                                                        systemColour::plateUnder(palette()), 3.1);
    QColor other = palette().color(QPalette::WindowText);
    other.setAlphaF(0.18f);
    for (int i = 0; i < m_count; ++i) {
        // Clamping keeps each colour between faint and accent even if t overshoots.
        const double wide = std::clamp(
            (i == m_current ? t : 0) + (i == m_previous && m_previous != m_current ? 1 - t : 0), 0.0, 1.0);
        // Each channel, alpha included, is blended linearly: wide 0 gives the faint window-text
        // colour and wide 1 gives the accent.
        const auto mix = [wide](float a, float b) { return static_cast<float>(a + (b - a) * wide); };
        const QColor colour =
            QColor::fromRgbF(mix(other.redF(), accent.redF()), mix(other.greenF(), accent.greenF()),
                             mix(other.blueF(), accent.blueF()), mix(other.alphaF(), accent.alphaF()));
        p.setBrush(colour);
        p.drawRoundedRect(rects[static_cast<size_t>(i)].translated(origin), 3.5, 3.5);
    }
}

namespace {

constexpr Duration pulsePeriod = seconds(1.4);
// Steps of the eased progress between frames: the ring fades by 0.036 (9 of 255) and grows by
// 0.2 points a side; until it is fainter than 0.03 of the accent colour, then none till the next cycle.
constexpr double pulseStep = 0.04;
// This is the eased progress at which the ring's opacity, 0.9 × (1 − eased), drops below 0.03. It
// works out to about 0.967.
constexpr double pulseVisibleUntil = 1 - 0.03 / 0.9;
constexpr Duration pulseFrameInterval = seconds(1.0 / 30);

double pulseEased(double phase) {
    // The easing is a quadratic ease-out. For example, phase 0.5 gives 0.75.
    return 1 - (1 - phase) * (1 - phase);
}

double pulsePhase(Duration sinceCycleStart) {
    // This gives the fraction of the period elapsed, which stays between 0 and 1 for a time within
    // one cycle.
    return std::chrono::duration<double>(sinceCycleStart) / std::chrono::duration<double>(pulsePeriod);
}

} // namespace

PulseRing pulseRing(Duration sinceShown) {
    // The pulse repeats every 1.4 s. For example, 0.7 s into a cycle gives phase 0.5, eased 0.75,
    // scale 1.1875 and opacity 0.225.
    const double eased = pulseEased(pulsePhase(sinceShown % pulsePeriod));
    return {1 + 0.25 * eased, 0.9 * (1 - eased)};
}

Duration nextPulseFrame(Duration sinceShown) {
    const Duration cycleStart = sinceShown - sinceShown % pulsePeriod;
    const double eased = pulseEased(pulsePhase(sinceShown - cycleStart));
    Duration next = cycleStart + pulsePeriod;
    if (eased < pulseVisibleUntil) {
        const double target = std::min(eased + pulseStep, pulseVisibleUntil);
        // This inverts the easing: phase = 1 − √(1 − eased) is when the eased value reaches the
        // target. From a cycle's start, the target 0.04 is due after about 0.028 s.
        const Duration due = cycleStart + seconds((1 - std::sqrt(1 - target)) *
                                                  std::chrono::duration<double>(pulsePeriod).count());
        // A frame is never sooner than 1/30 s ahead and never later than the next cycle's start.
        // Past the visible limit, the next frame is simply the next cycle's start.
        next = std::min(std::max(due, sinceShown + pulseFrameInterval), next);
    }
    return next;
}

QString menuBarClockText(const QDateTime& time, const QLocale& locale) {
    // The locale's short time, without seconds (some locales have them) or a time zone.
    static const QRegularExpression seconds(QStringLiteral("[^hHmaApP\\s]?\\s*s{1,2}(?:[.,]z{1,3})?|\\s*t+"));
    // Splitting on apostrophes leaves text outside quotes at even indices, and only that text is
    // edited.
    QStringList parts = locale.timeFormat(QLocale::ShortFormat).split(QLatin1Char('\''));
    for (qsizetype i = 0; i < parts.size(); i += 2) // outside quoted literal text
        parts[i].remove(seconds);
    // The short weekday is prepended, so a format of "h:mm AP" becomes "ddd h:mm AP".
    return locale.toString(time.toLocalTime(),
                           QStringLiteral("ddd ") + parts.join(QLatin1Char('\'')).trimmed());
}

MenuBarPreview::MenuBarPreview(Executor& executor, DockEdge edge, std::function<QDateTime()> now,
                               QWidget* parent)
    : QWidget(parent), m_executor(executor), m_edge(edge), m_now(std::move(now)),
      m_clock(menuBarClockText(m_now(), QLocale())) {
    // The widget is a 400 × 30 bar with room for its shadow on every side.
    setFixedSize(400 + 2 * shadowMargin, 30 + 2 * shadowMargin);
    hideFromAccessibility(*this); // a picture of the menu bar; the texts around it say what it shows
    setFont(systemFont(13, QFont::Medium, font()));
}

void MenuBarPreview::setEdge(DockEdge edge) {
    if (edge == m_edge)
        return;
    m_edge = edge;
    // Only the layer depends on the edge, since it holds the status picture. The ring and the box
    // stay valid.
    m_layer = {};
    update();
}

QRect MenuBarPreview::barRect() const {
    return rect().adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
}

void MenuBarPreview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The clock text only changes from one showing to the next. A different text changes the
    // clock's width, which moves the status box, so the layer, ring and box are all rebuilt.
    const QString clock = menuBarClockText(m_now(), QLocale());
    if (clock != m_clock) {
        m_clock = clock;
        m_layer = {};
        m_ring = {};
        m_statusBox = {};
    }
    // Each showing restarts the pulse from its first cycle.
    m_shownAt = m_executor.now();
    update();
    scheduleFrame();
}

void MenuBarPreview::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Zeroing m_frame here lets scheduleFrame schedule again after the next show.
    m_executor.cancelTimer(std::exchange(m_frame, 0));
}

// A window that is not on screen (minimized, say) draws nothing: its next paint starts the pulse again.
void MenuBarPreview::scheduleFrame() {
    const QWindow* window = this->window()->windowHandle();
    // At most one frame is pending. No frame is scheduled before the first show, while the widget
    // is hidden, or while its window is not exposed.
    if (m_frame || !m_shownAt || !isVisible() || (window && !window->isExposed()))
        return;
    // nextPulseFrame works in time since the widget was shown, so its result is turned back into
    // an absolute instant.
    const Instant due = *m_shownAt + nextPulseFrame(m_executor.now() - *m_shownAt);
    m_frame = m_executor.scheduleAt(due, [preview = QPointer<MenuBarPreview>(this)] {
        if (preview)
            preview->drawFrame();
    });
}

// Painted at once rather than at the next update: a frame wakes the program once, not twice.
void MenuBarPreview::drawFrame() {
    m_frame = 0;
    ++m_pulseFrames;
    // Only the ring's area is repainted; the cached layer covers everything else.
    repaint(ringRect());
    scheduleFrame();
}

// A new theme or font paints the layer and the ring again.
void MenuBarPreview::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        m_layer = {};
        m_ring = {};
        m_statusBox = {};
        update();
    }
}

QRectF MenuBarPreview::statusBox() const {
    if (!m_statusBox.isNull())
        return m_statusBox;
    const QRect bar = barRect();
    const double clockWidth = fontMetrics().horizontalAdvance(m_clock);
    // The box is laid out from the right: a 14-point margin, the clock, then a 16-point gap. The
    // +1 is needed because QRect::right is inclusive.
    const double right = bar.right() + 1 - 14 - clockWidth - 16;
    // The padding of 7 on each side and 3 above and below matches where drawStatusImage places the
    // picture.
    const QSizeF padded(statusImageWidth + 14, statusImageHeight + 6);
    m_statusBox = {QPointF(right - padded.width(), bar.top() + (bar.height() - padded.height()) / 2.0),
                   padded};
    return m_statusBox;
}

QRect MenuBarPreview::ringRect() const {
    const QRectF outer = statusBox().adjusted(-3, -3, 3, 3);
    // The rect is grown by 1.25, the largest scale pulseRing gives, plus 2 points for the pen and
    // antialiasing.
    const QSizeF grown = outer.size() * 1.25;
    const QRectF largest(outer.center() - QPointF(grown.width(), grown.height()) / 2, grown);
    return largest.toAlignedRect().adjusted(-2, -2, 2, 2);
}

namespace {

QPixmap newPixmap(QSize size, qreal ratio) {
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The menu bar's own status picture (held, no update mark), tinted like the bar's text.
void drawStatusImage(QPainter& p, QPointF origin, DockEdge edge, const QColor& color) {
    // The image is copied first so the shared image is not tinted. SourceIn keeps its alpha and
    // replaces its colour.
    QImage image = statusImage(edge, true, false).copy();
    QPainter q(&image);
    q.setCompositionMode(QPainter::CompositionMode_SourceIn);
    q.fillRect(image.rect(), color);
    q.end();
    p.drawImage(QRectF(origin, QSizeF(statusImageWidth, statusImageHeight)), image);
}

} // namespace

QPixmap MenuBarPreview::paintLayer() const {
    const qreal ratio = devicePixelRatioF();
    QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font());
    const QPalette& pal = palette();
    // Insetting by a quarter point keeps the half-point outline, which is centred on the edge,
    // inside the bar.
    const QRectF bar = QRectF(barRect()).adjusted(0.25, 0.25, -0.25, -0.25);
    paintWithShadow(p, {QColor(0, 0, 0, 20), 6, QPointF(0, 2)}, [&](QPainter& q) {
        q.setPen(Qt::NoPen);
        q.setBrush(pal.color(QPalette::Base));
        q.drawRoundedRect(bar, 8, 8);
    });
    QColor faint = pal.color(QPalette::WindowText);
    faint.setAlphaF(0.1f);
    p.setPen(QPen(faint, 0.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(bar, 8, 8);
    const QColor text = textColour(pal, TextColour::primary);
    const QColor secondary = textColour(pal, TextColour::secondary);
    const double iconTop = barRect().top() + 7;
    p.drawPixmap(QPointF(barRect().left() + 14, iconTop),
                 symbolImage(Symbol::line3Horizontal, text, 16, ratio));
    const QRectF box = statusBox();
    // The Wi-Fi and battery icons are each 16 wide with 16-point gaps, so they end 48 and 16
    // points left of the box.
    p.drawPixmap(QPointF(box.left() - 16 - 16 - 16 - 16, iconTop),
                 symbolImage(Symbol::wifi, secondary, 16, ratio));
    p.drawPixmap(QPointF(box.left() - 16 - 16, iconTop),
                 symbolImage(Symbol::battery75Percent, secondary, 16, ratio));
    QColor wash = pal.color(QPalette::Highlight);
    wash.setAlphaF(0.18f);
    p.setPen(Qt::NoPen);
    p.setBrush(wash);
    p.drawRoundedRect(box, 5, 5);
    drawStatusImage(p, box.topLeft() + QPointF(7, 3), m_edge, text);
    p.setPen(text);
    const QRect b = barRect();
    // The clock fills the space from 16 points right of the box to 14 points from the bar's right
    // end, centred vertically.
    p.drawText(QRectF(box.right() + 16, b.top(), b.right() + 1 - box.right() - 16 - 14, b.height()),
               Qt::AlignVCenter | Qt::TextSingleLine, m_clock);
    p.end();
    return QPixmap::fromImage(image);
}

// The ring at scale 1; a frame scales and fades this picture, as the whole ring grows.
QPixmap MenuBarPreview::paintRing() const {
    const QRectF outer = statusBox().adjusted(-3, -3, 3, 3);
    // The pixmap is 2 points larger than the ring's box, so the 2-point stroke, inset by 2, stays
    // centred inside it.
    QPixmap ring = newPixmap(outer.size().toSize() + QSize(2, 2), devicePixelRatioF());
    QPainter p(&ring);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    p.drawRoundedRect(QRectF(QPointF(2, 2), outer.size() - QSizeF(2, 2)), 7, 7);
    return ring;
}

void MenuBarPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The layer is rebuilt when it has been cleared or when the pixel ratio has changed, for
    // instance on another screen.
    if (m_layer.isNull() || m_layer.devicePixelRatio() != devicePixelRatioF())
        m_layer = paintLayer();
    p.drawPixmap(0, 0, m_layer);
    // Before the first show only the static bar is drawn.
    if (!m_shownAt)
        return;
    // Painting reschedules frames, which restarts the pulse after the window was not exposed.
    scheduleFrame();
    if (m_ring.isNull() || m_ring.devicePixelRatio() != devicePixelRatioF())
        m_ring = paintRing();
    const PulseRing ring = pulseRing(m_executor.now() - *m_shownAt);
    const QSizeF ringSize = m_ring.deviceIndependentSize();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The ring is scaled and faded about the status box's centre, with its pixmap drawn centred on
    // that point.
    p.translate(statusBox().center());
    p.scale(ring.scale, ring.scale);
    p.setOpacity(ring.opacity);
    p.drawPixmap(QPointF(-ringSize.width() / 2, -ringSize.height() / 2), m_ring);
}

} // namespace plenthorn

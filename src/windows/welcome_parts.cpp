#include "windows/welcome_parts.h"

#include "menubar/animation_ticker.h"
#include "menubar/menu_bar_label.h"
#include "menubar/motion.h"
#include "windows/form_parts.h"
#include "windows/symbol_image.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace plenthorn {

namespace {

const QColor green(52, 199, 89);

class StepIcon : public QWidget {
public:
    StepIcon(QString symbol, QColor tint) : m_symbol(std::move(symbol)), m_tint(std::move(tint)) {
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
        gradient.setColorAt(0, m_tint.lighter(118));
        gradient.setColorAt(1, m_tint);
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        p.drawRoundedRect(QRectF(0, 0, 64, 64), 16, 16);
        p.drawPixmap(QPointF(17, 17), symbolImage(m_symbol, Qt::white, 30));
    }

private:
    QString m_symbol;
    QColor m_tint;
};

} // namespace

QWidget* makeStepIcon(const QString& symbol, const QColor& tint) {
    return new StepIcon(symbol, tint);
}

QWidget* makeDoneBadge(const QString& title) {
    auto* badge = new QWidget;
    auto* line = new QHBoxLayout(badge);
    line->setContentsMargins(0, 0, 0, 0);
    auto* mark = new QLabel(badge);
    mark->setPixmap(symbolImage(QStringLiteral("checkmark.circle.fill"), green, 20));
    auto* text = makeLabel(title, badge);
    setFontSize(text, 15, QFont::Medium);
    text->setStyleSheet(QStringLiteral("color: rgb(52,199,89);"));
    line->addWidget(mark);
    line->addWidget(text);
    return badge;
}

ChecklistIcon checklistIcon(bool isDone, const std::optional<QString>& symbol) {
    if (isDone)
        return {QStringLiteral("checkmark.circle.fill"), green};
    if (symbol)
        return {*symbol, QColor(128, 128, 128)};
    return {QStringLiteral("exclamationmark.circle.fill"), QColor(255, 149, 0)};
}

ChecklistRow::ChecklistRow(bool isDone, const std::optional<QString>& symbol, const QString& title,
                           QWidget* detail, QWidget* parent)
    : QWidget(parent), m_icon(checklistIcon(isDone, symbol)) {
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 10, 0, 10);
    line->setSpacing(12);
    auto* icon = new QLabel(this);
    icon->setPixmap(symbolImage(m_icon.symbol, m_icon.color, 17));
    icon->setFixedWidth(24);
    icon->setAlignment(Qt::AlignCenter);
    line->addWidget(icon);
    m_title = makeLabel(title, this, true);
    line->addWidget(m_title, 1);
    line->addSpacing(8);
    if (detail) {
        if (auto* label = qobject_cast<QLabel*>(detail))
            setSecondary(label, 11);
        line->addWidget(detail);
    }
}

std::vector<QRectF> stepDotRects(int count, int current) {
    return stepDotRects(count, current, current, 1);
}

std::vector<QRectF> stepDotRects(int count, int from, int to, double progress) {
    std::vector<QRectF> rects;
    double x = 0;
    for (int i = 0; i < count; ++i) {
        const double wide = (i == to ? progress : 0) + (i == from && from != to ? 1 - progress : 0);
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
}

void StepDots::setCurrent(int current) {
    if (current == m_current)
        return;
    m_previous = m_current;
    m_current = current;
    m_changedAt = m_executor.now();
    m_ticker->kick();
}

double StepDots::progressNow() const {
    if (m_previous == m_current)
        return 1;
    return progress(Motion::spring(response, damping), secondsBetween(m_changedAt, m_executor.now()));
}

QSize StepDots::sizeHint() const {
    const auto rects = stepDotRects(m_count, m_current);
    return {rects.empty() ? 0 : static_cast<int>(std::ceil(rects.back().right())), 7};
}

void StepDots::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double t = progressNow();
    const auto rects = stepDotRects(m_count, m_previous, m_current, t);
    const double span = rects.empty() ? 0 : rects.back().right();
    const QPointF origin((width() - span) / 2.0, (height() - 7) / 2.0);
    const QColor accent = palette().color(QPalette::Highlight);
    QColor other = palette().color(QPalette::WindowText);
    other.setAlphaF(0.18f);
    for (int i = 0; i < m_count; ++i) {
        const double wide = std::clamp(
            (i == m_current ? t : 0) + (i == m_previous && m_previous != m_current ? 1 - t : 0), 0.0, 1.0);
        const auto mix = [wide](float a, float b) { return static_cast<float>(a + (b - a) * wide); };
        const QColor colour =
            QColor::fromRgbF(mix(other.redF(), accent.redF()), mix(other.greenF(), accent.greenF()),
                             mix(other.blueF(), accent.blueF()), mix(other.alphaF(), accent.alphaF()));
        p.setBrush(colour);
        p.drawRoundedRect(rects[static_cast<size_t>(i)].translated(origin), 3.5, 3.5);
    }
}

PulseRing pulseRing(Duration sinceShown) {
    const double period = 1.4;
    const double t = std::fmod(std::chrono::duration<double>(sinceShown).count(), period) / period;
    const double eased = 1 - (1 - t) * (1 - t);
    return {1 + 0.25 * eased, 0.9 * (1 - eased)};
}

QString menuBarClockText(const QDateTime& time, const QLocale& locale) {
    return locale.toString(time, QStringLiteral("ddd ") + locale.timeFormat(QLocale::ShortFormat));
}

MenuBarPreview::MenuBarPreview(Executor& executor, DockEdge edge, QDateTime now, QWidget* parent)
    : QWidget(parent), m_executor(executor), m_edge(edge), m_clock(menuBarClockText(now, QLocale())),
      m_ticker(new AnimationTicker(this, [this] { return isVisible(); })) {
    setFixedSize(400, 30);
    setFontSize(this, 13, QFont::Medium);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 20));
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 2);
    setGraphicsEffect(shadow);
}

void MenuBarPreview::setEdge(DockEdge edge) {
    m_edge = edge;
    update();
}

void MenuBarPreview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_shownAt = m_executor.now();
    m_ticker->kick();
}

QRectF MenuBarPreview::statusBox() const {
    const double clockWidth = fontMetrics().horizontalAdvance(m_clock);
    const double right = width() - 14 - clockWidth - 16;
    const QSizeF padded(MenuBarLabel::imageWidth + 14, MenuBarLabel::imageHeight + 6);
    return {QPointF(right - padded.width(), (height() - padded.height()) / 2.0), padded};
}

namespace {

// The menu bar's own status picture (held, no update mark), tinted like the bar's text.
void drawStatusImage(QPainter& p, QPointF origin, DockEdge edge, const QColor& color) {
    const QSizeF size(MenuBarLabel::imageWidth, MenuBarLabel::imageHeight);
    QImage image((size * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter q(&image);
    q.setRenderHint(QPainter::Antialiasing);
    MenuBarLabel::drawStatusIcon(q, edge, true, false);
    q.setCompositionMode(QPainter::CompositionMode_SourceIn);
    q.fillRect(QRectF(QPointF(0, 0), size), color);
    q.end();
    p.drawImage(origin, image);
}

} // namespace

void MenuBarPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor text = palette().color(QPalette::WindowText);
    QColor faint = text;
    faint.setAlphaF(0.1f);
    p.setPen(QPen(faint, 0.5));
    p.setBrush(palette().color(QPalette::Base));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 8, 8);
    QColor secondary = text;
    secondary.setAlphaF(0.6f);
    p.drawPixmap(QPointF(14, 7), symbolImage(QStringLiteral("apple.logo"), text, 16));
    const QRectF box = statusBox();
    p.drawPixmap(QPointF(box.left() - 16 - 16 - 16 - 16, 7),
                 symbolImage(QStringLiteral("wifi"), secondary, 16));
    p.drawPixmap(QPointF(box.left() - 16 - 16, 7),
                 symbolImage(QStringLiteral("battery.75percent"), secondary, 16));
    QColor accent = palette().color(QPalette::Highlight);
    QColor wash = accent;
    wash.setAlphaF(0.18f);
    p.setPen(Qt::NoPen);
    p.setBrush(wash);
    p.drawRoundedRect(box, 5, 5);
    drawStatusImage(p, box.topLeft() + QPointF(7, 3), m_edge, text);
    p.setPen(text);
    p.drawText(QRectF(box.right() + 16, 0, width() - box.right() - 16 - 14, height()), Qt::AlignVCenter,
               m_clock);
    if (m_shownAt) {
        const PulseRing ring = pulseRing(m_executor.now() - *m_shownAt);
        const QRectF outer = box.adjusted(-3, -3, 3, 3);
        p.save();
        p.translate(outer.center());
        p.scale(ring.scale, ring.scale);
        accent.setAlphaF(static_cast<float>(ring.opacity));
        p.setPen(QPen(accent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(
            QRectF(-outer.width() / 2 + 1, -outer.height() / 2 + 1, outer.width() - 2, outer.height() - 2), 7,
            7);
        p.restore();
    }
}

} // namespace plenthorn

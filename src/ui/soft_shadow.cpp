/*
 * Builds blurred drop shadows from a layer's alpha. The alpha is copied to floats, blurred with
 * three running-sum box passes in each direction, then tinted with the shadow colour into a
 * premultiplied image of the same size and pixel ratio. paintWithShadow paints the caller's
 * drawing into a transparent layer that matches the target image. It then draws the shadow at its
 * offset and the layer over it, with the transform reset so that the offset ignores the painter's
 * transform.
 */
#include "ui/soft_shadow.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <vector>

namespace plenthorn {

namespace {

// One box blur of radius r along rows (step 1) or columns (step = width), edges treated as empty.
void boxPass(std::vector<float>& a, int lines, int length, int lineStep, int step, int r) {
    // A copy of the line, so the running sum reads unblurred values while the line is overwritten
    // in place.
    std::vector<float> line(static_cast<size_t>(length));
    const float scale = 1.0f / static_cast<float>(2 * r + 1);
    for (int l = 0; l < lines; ++l) {
        float* base = a.data() + static_cast<ptrdiff_t>(l) * lineStep;
        for (int i = 0; i < length; ++i)
            line[static_cast<size_t>(i)] = base[static_cast<ptrdiff_t>(i) * step];
        float sum = 0;
        // Seeds the window for pixel 0 with values 0 to r; the left half of the window lies
        // outside and counts as zero.
        for (int i = 0; i <= std::min(r, length - 1); ++i)
            sum += line[static_cast<size_t>(i)];
        // After pixel i is written, the window slides to i+1 by adding i+r+1 and dropping i−r. The
        // divisor stays 2r+1 at the edges, so alpha fades towards the borders.
        for (int i = 0; i < length; ++i) {
            base[static_cast<ptrdiff_t>(i) * step] = sum * scale;
            if (const int entering = i + r + 1; entering < length)
                sum += line[static_cast<size_t>(entering)];
            if (const int leaving = i - r; leaving >= 0)
                sum -= line[static_cast<size_t>(leaving)];
        }
    }
}

// Three box passes each way approximate a Gaussian of deviation sigma (in pixels).
void blur(std::vector<float>& a, int w, int h, double sigma) {
    // A box of width 2r+1 has variance r(r+1)/3, so three passes give r(r+1) = σ²; solving for r
    // with σ 3 gives (√37−1)/2 ≈ 2.54, which rounds to 3.
    const int r = static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2));
    // A σ below about 0.87 rounds r to 0 and leaves the alpha unblurred.
    if (r <= 0)
        return;
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(a, h, w, w, 1, r);
        boxPass(a, w, h, 1, w, r);
    }
}

} // namespace

QImage shadowOf(const QImage& layer, const Shadow& shadow) {
    const QImage src = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = src.width();
    const int h = src.height();
    std::vector<float> alpha(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[static_cast<size_t>(y) * w + x] = static_cast<float>(qAlpha(row[x])) / 255.0f;
    }
    // The deviation blur/2 is in points, so it is scaled by the pixel ratio: blur 8 at ratio 2
    // gives σ 8 pixels.
    blur(alpha, w, h, shadow.blur / 2 * src.devicePixelRatio());
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    const QRgb tint = shadow.colour.rgba();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Premultiplied output: every channel, alpha included, is the tint's channel times the
            // combined opacity. Tint alpha 128 with blurred alpha 0.5 gives a ≈ 0.251 and output
            // alpha 64.
            const float a = alpha[static_cast<size_t>(y) * w + x] * static_cast<float>(qAlpha(tint)) / 255.0f;
            const auto c = [a](int v) { return static_cast<int>(std::lround(static_cast<float>(v) * a)); };
            row[x] = qRgba(c(qRed(tint)), c(qGreen(tint)), c(qBlue(tint)), c(255));
        }
    }
    out.setDevicePixelRatio(src.devicePixelRatio());
    return out;
}

void paintWithShadow(QPainter& onto, const Shadow& shadow, const std::function<void(QPainter&)>& paint) {
    // The cast that follows holds only for image targets; the layer copies the target's size and
    // pixel ratio.
    Q_ASSERT(onto.device()->devType() == QInternal::Image);
    const auto* target = static_cast<const QImage*>(onto.device());
    QImage layer(target->size(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(target->devicePixelRatio());
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHints(onto.renderHints());
        // Copying the world transform lets paint use the same coordinates it would use on onto.
        p.setWorldTransform(onto.worldTransform());
        paint(p);
    }
    onto.save();
    // The layer is already transformed, so it goes at the origin untransformed, and the shadow
    // lands at offset in the target's logical units; restore then gives back onto's transform.
    onto.resetTransform();
    onto.drawImage(shadow.offset, shadowOf(layer, shadow));
    onto.drawImage(QPointF(0, 0), layer);
    onto.restore();
}

} // namespace plenthorn

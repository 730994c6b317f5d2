#pragma once
// The three sizes of the display arrangement (large and clickable on the Dock page, small in the
// menu panel, tiny in the rows of the Setups page) and every length and opacity that differs by size.
namespace plenthorn {

enum class ArrangementDensity { regular, compact, thumbnail };

struct DensityMetrics {
    double padding;      // total of both sides, around the arrangement
    double gap;          // between neighbouring tiles
    double cornerRadius; // of a tile
    double shadowOpacity;
    double shadowRadius;
    bool targetRing;         // an outer ring; otherwise an inner border
    double targetMarkRadius; // of the ring, or of the inner border
    double targetMarkLine;   // line width
    bool fixedStrip;         // menu-bar strip of a fixed height instead of one that scales
    double fixedStripHeight; // when fixedStrip
    bool drawsNotch;
    bool hasLabel;
    double labelFontSize;
    double labelPaddingX; // left and right
    double labelPaddingY; // above and below
    bool warnsWhenUnavailable;
    double minBarThickness; // of the Dock preview
    double minBarInset;     // of the Dock preview from its edge
    bool drawsDockIcons;
};

const DensityMetrics& metrics(ArrangementDensity density);

} // namespace plenthorn

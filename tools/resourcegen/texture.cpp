/*
 * Makes the theme pictures without any source images. Value noise on a wrapping lattice is summed
 * over octaves, and GrainField mixes up to three such stacks with sine waves into one light level
 * per grain. tileTexture samples that level at each pixel and blends between the spec's dark and
 * light colours. Because the lattice wraps and each sine runs a whole number of periods across the
 * tile, opposite edges meet. buttonFace is separate: it paints a rounded gradient face and a
 * highlight with QPainter.
 */
#include "texture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr double pi2 = 2 * std::numbers::pi;

// Value noise on a lattice that wraps around, so that it tiles.
class PeriodicNoise
{
public:
    PeriodicNoise(int cellsX, int cellsY, unsigned seed) : m_cellsX(cellsX), m_cellsY(cellsY), m_values(cellsX * cellsY)
    {
        // A fixed seed gives the same lattice values, and so the same tile, on every run.
        std::mt19937 random(seed);
        for (double& value : m_values) {
            value = static_cast<double>(random()) / std::mt19937::max();
        }
    }

    // u and v in [0, 1): the place in the tile. The answer is in [0, 1].
    double at(double u, double v) const
    {
        const double x = u * m_cellsX;
        const double y = v * m_cellsY;
        const int x0 = static_cast<int>(std::floor(x));
        const int y0 = static_cast<int>(std::floor(y));
        // The fraction across the cell is smoothed with t * t * (3 - 2t), whose slope is zero at 0
        // and 1, so neighbouring cells join without a crease.
        const double fx = smooth(x - x0);
        const double fy = smooth(y - y0);
        const double top = mix(cell(x0, y0), cell(x0 + 1, y0), fx);
        const double bottom = mix(cell(x0, y0 + 1), cell(x0 + 1, y0 + 1), fx);
        return mix(top, bottom, fy);
    }

private:
    static double smooth(double t) { return t * t * (3 - 2 * t); }
    static double mix(double a, double b, double t) { return a + (b - a) * t; }
    double cell(int x, int y) const
    {
        // Wraps indices into range in both directions: with 3 cells, x = 3 maps to 0 and x = -1
        // maps to 2. The last cell therefore blends toward the first, and that is what makes the
        // tile seamless.
        const int wx = ((x % m_cellsX) + m_cellsX) % m_cellsX;
        const int wy = ((y % m_cellsY) + m_cellsY) % m_cellsY;
        return m_values[static_cast<size_t>(wy * m_cellsX + wx)];
    }

    int m_cellsX;
    int m_cellsY;
    std::vector<double> m_values;
};

// Octaves of periodic noise, each twice as fine and half as strong; the answer is in [0, 1].
class FractalNoise
{
public:
    FractalNoise(int cellsX, int cellsY, int octaves, unsigned seed)
    {
        for (int i = 0; i < octaves; ++i) {
            // Octave i has 2^i times as many cells on each side and its own seed.
            m_octaves.emplace_back(cellsX << i, cellsY << i, seed + static_cast<unsigned>(i) * 7919U);
        }
    }

    double at(double u, double v) const
    {
        double sum = 0;
        double weight = 1;
        double total = 0;
        for (const PeriodicNoise& octave : m_octaves) {
            sum += octave.at(u, v) * weight;
            total += weight;
            weight /= 2;
        }
        // Dividing by the summed weights keeps the result in [0, 1]. With 4 octaves the weights
        // are 1, 0.5, 0.25 and 0.125, for a total of 1.875.
        return sum / total;
    }

private:
    std::vector<PeriodicNoise> m_octaves;
};

double clamp01(double value)
{
    return std::clamp(value, 0.0, 1.0);
}

QColor blend(const QColor& dark, const QColor& light, double t)
{
    t = clamp01(t);
    return QColor::fromRgbF(static_cast<float>(dark.redF() + (light.redF() - dark.redF()) * t),
                            static_cast<float>(dark.greenF() + (light.greenF() - dark.greenF()) * t),
                            static_cast<float>(dark.blueF() + (light.blueF() - dark.blueF()) * t));
}

// Light level in [0, 1] of a grain at (u, v); integer counts of waves keep every pattern seamless.
class GrainField
{
public:
    GrainField(Grain grain, unsigned seed)
        : m_grain(grain), m_broad(3, 3, 4, seed), m_fine(2, 48, 3, seed + 1), m_speck(64, 64, 1, seed + 2)
    {}

    double at(double u, double v) const
    {
        switch (m_grain) {
        case Grain::Weave:
            // The sine gives 48 stripes along lines of constant u + v, which run diagonally across
            // the tile.
            return 0.55 * m_broad.at(u, v) + 0.45 * (0.5 + 0.5 * std::sin(pi2 * 48 * (u + v)));
        case Grain::Wood:
            return wood(u, v, 5, 0.45, 0.55);
        case Grain::Smooth:
            return wood(u, v, 3, 0.25, 0.3);
        case Grain::Clouds: {
            const double n = m_broad.at(u, v);
            // Noise at or below 0.3 gives 0 and noise at or above 0.75 gives 1; for example, 0.525
            // maps to 0.5.
            return clamp01((n - 0.3) / 0.45);
        }
        case Grain::Earth:
            return 0.75 * m_broad.at(u, v) + 0.25 * m_speck.at(u, v);
        case Grain::Velvet:
            return 0.6 * m_broad.at(u, v) + 0.25 * (0.5 + 0.5 * std::sin(pi2 * (u + 2 * v))) + 0.15 * m_speck.at(u, v);
        }
        // Reached only for a value that is none of the listed grains.
        return 0.5;
    }

private:
    double wood(double u, double v, int rings, double warp, double grain) const
    {
        // There are rings bands down the tile, and the broad noise shifts their phase by up to
        // warp periods so that they bend. Raising the result to the power 1.6 narrows the bright
        // bands.
        const double ring = 0.5 + 0.5 * std::sin(pi2 * (rings * v + warp * m_broad.at(u, v)));
        // The grain argument is the share of the result taken by the fine streaks.
        return (1 - grain) * std::pow(ring, 1.6) + grain * m_fine.at(u, v);
    }

    Grain m_grain;
    FractalNoise m_broad;
    FractalNoise m_fine;
    FractalNoise m_speck;
};

} // namespace

QImage tileTexture(const TextureSpec& spec, QSize size)
{
    const GrainField field(spec.grain, spec.seed);
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Dividing by the full width rather than width - 1 keeps u below 1. The last column is
            // then the neighbour of the first, not a copy of it.
            const double light = field.at(double(x) / size.width(), double(y) / size.height());
            image.setPixelColor(x, y, blend(spec.dark, spec.light, light));
        }
    }
    return image;
}

QImage buttonFace(const ButtonSpec& spec, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half the 1.5 pixel pen so that the whole border stays inside the image.
    const QRectF face = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.75, 0.75, -0.75, -0.75);
    const double radius = size.height() / 5.0;
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, spec.top);
    gradient.setColorAt(1, spec.bottom);
    painter.setPen(QPen(spec.border, 1.5));
    painter.setBrush(gradient);
    painter.drawRoundedRect(face, radius, radius);
    // A soft highlight along the upper half gives the face its depth.
    QLinearGradient shine(0, 0, 0, size.height() / 2.0);
    shine.setColorAt(0, QColor(255, 255, 255, 90));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shine);
    // The highlight covers the upper half of the face, 1.5 pixels inside the border, with corners
    // 1 pixel tighter.
    painter.drawRoundedRect(face.adjusted(1.5, 1.5, -1.5, -face.height() / 2), radius - 1, radius - 1);
    painter.end();
    return image;
}

#pragma once
// Seamless tiles for wallpapers and toolbars, and the images behind image buttons. Everything is
// made from a fixed seed, so a re-run writes the same pictures.

#include <QColor>
#include <QImage>
#include <QSize>

enum class Grain
{
    Weave,  // fine diagonal threads
    Wood,   // rings along the width, with fine grain
    Smooth, // wood with few, soft rings
    Clouds, // soft sky
    Earth,  // clay with small specks
    Velvet  // soft pile with a diagonal sheen
};

struct TextureSpec
{
    Grain grain;
    QColor dark;
    QColor light; // the closer the two, the calmer the tile
    unsigned seed;
};

// A tile whose right edge meets its left and whose bottom meets its top.
QImage tileTexture(const TextureSpec& spec, QSize size);

struct ButtonSpec
{
    QColor top;
    QColor bottom;
    QColor border;
};

// A rounded button face, transparent outside its corners.
QImage buttonFace(const ButtonSpec& spec, QSize size);

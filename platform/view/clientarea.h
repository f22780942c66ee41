#pragma once
// The client area of a runtime window: every control of the window lies on it at its own place. It
// paints the window's colour and wallpaper (centred or tiled) and passes on the keys no control took.

#include <QImage>
#include <QWidget>
#include <functional>

class QPainter;

class ClientArea : public QWidget
{
public:
    enum class WallpaperMode
    {
        Stretched,
        Centred,
        Tiled
    };

    explicit ClientArea(QWidget* parent = nullptr);

    void setWallpaper(const QImage& image, WallpaperMode mode);
    // Draws a wallpaper over the rectangle, as a window's or a toolbar's.
    static void paintWallpaper(QPainter& painter, const QRect& area, const QImage& image, WallpaperMode mode);
    const QImage& wallpaper() const { return m_wallpaper; }
    void setKeyHandler(std::function<bool(QKeyEvent*)> handler) { m_keyHandler = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage m_wallpaper;
    WallpaperMode m_mode = WallpaperMode::Stretched;
    std::function<bool(QKeyEvent*)> m_keyHandler;
};

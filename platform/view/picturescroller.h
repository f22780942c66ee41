#pragma once
// An image control that shows its picture at the picture's own size, centred on a dark surround,
// with scroll bars when the picture is larger than the control: never stretched out of its shape.

#include <QScrollArea>

class QImage;
class QLabel;

class PictureScroller : public QScrollArea
{
public:
    explicit PictureScroller(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    QSize pictureSize() const;

private:
    QLabel* m_picture;
};

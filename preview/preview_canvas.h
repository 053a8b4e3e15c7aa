#pragma once

#include <QPixmap>
#include <QPoint>
#include <QWidget>

namespace korvane {

/// The preview window's drawing area: a dark background with at most one image, placed
/// by its centre. Keeps the image until delete_all() or the next place_image().
class PreviewCanvas final : public QWidget {
    Q_OBJECT

public:
    explicit PreviewCanvas(QWidget* parent = nullptr);

    /// Removes the image.
    void delete_all();
    /// Shows `image` with its centre at `centre`, in the canvas's pixels.
    void place_image(const QPixmap& image, QPoint centre);

    bool has_image() const { return !image_.isNull(); }
    const QPixmap& image() const { return image_; }
    QPoint image_centre() const { return centre_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap image_;
    QPoint centre_;
};

} // namespace korvane

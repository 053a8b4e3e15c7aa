// The window icon, set at start-up and again by two timers.

#include "ui/main_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QTimer>

#include <iostream>
#include <stdexcept>

namespace korvane {

namespace {

constexpr int FIRST_ICON_DELAY_MS = 200;
constexpr int SECOND_ICON_DELAY_MS = 500;

QString icon_path(const std::filesystem::path& base_dir)
{
    return QString::fromStdU16String((base_dir / "icon.ico").u16string());
}

// All the sizes that the file holds; throws when it holds no readable image.
QIcon read_icon(const QString& path)
{
    QImageReader reader(path);
    if (reader.read().isNull())
        throw std::runtime_error(QStringLiteral("cannot read '%1': %2").arg(path, reader.errorString()).toStdString());
    return QIcon(path);
}

} // namespace

void Korvane::load_icon()
{
    const QString path = icon_path(base_dir_);
    if (!QFileInfo::exists(path))
        return;
    try {
        icon_image_ = read_icon(path);
        setWindowIcon(icon_image_);
        // Set again once the window is up, for systems that take the icon only then.
        QTimer::singleShot(FIRST_ICON_DELAY_MS, this, &Korvane::apply_icon);
        QTimer::singleShot(SECOND_ICON_DELAY_MS, this, &Korvane::apply_icon);
    } catch (const std::exception& error) {
        std::cout << "Icon Error: " << error.what() << std::endl;
    }
}

void Korvane::apply_icon()
{
    setWindowIcon(icon_image_);
    // The windows that the program opens later take the application's icon.
    QApplication::setWindowIcon(icon_image_);
}

} // namespace korvane

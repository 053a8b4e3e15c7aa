#include "widgets/window_fit.h"

#include "widgets/screen_fit.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace korvane {

namespace {

// The frame as the window system has it now; none before the native window exists.
QMargins frame_of(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// The best guess before the window system has framed the window: its own frame if it
// has one yet, else its parent's, which the window manager draws alike.
QMargins known_frame(const QWidget& window)
{
    const QMargins own = frame_of(window);
    const QWidget* parent = window.parentWidget();
    if (own.isNull() && parent)
        return frame_of(*parent->window());
    return own;
}

QScreen* opening_screen(const QWidget& window)
{
    const QWidget* parent = window.parentWidget();
    return parent ? parent->window()->screen() : window.screen();
}

void place(QWidget& window, QSize wanted, const QMargins& frame)
{
    const QScreen* screen = opening_screen(window);
    // Without any screen there is nothing to fit to.
    const WindowPlacement placement =
        screen ? place_on_screen(wanted, screen->availableGeometry(), frame) : WindowPlacement{wanted, std::nullopt};
    window.resize(placement.size);
    if (placement.frame_position)
        window.move(*placement.frame_position); // a window's position is its frame's
}

// Fits the window again, once, when its real frame turns out to differ from the
// guess: some window systems frame a window as it is created, an X window manager
// only after it is mapped.
class FrameWatch final : public QObject {
public:
    FrameWatch(QWidget& window, QSize wanted, const QMargins& guessed)
        : QObject(&window)
        , window_(window)
        , wanted_(wanted)
        , guessed_(guessed)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        const bool framing = type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize;
        // A maximised or full-screen window has the frame of that state, not a new one.
        if (!framing || !window_.isVisible() || window_.windowState() != Qt::WindowNoState)
            return false;
        const QMargins frame = frame_of(window_);
        // No frame yet: an X window manager has not framed the window it was just shown.
        if (!frame.isNull() && frame != guessed_) {
            window_.removeEventFilter(this);
            place(window_, wanted_, frame);
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window_;
    QSize wanted_;
    QMargins guessed_;
};

} // namespace

void fit_to_screen(QWidget& window, QSize wanted)
{
    const QMargins frame = known_frame(window);
    place(window, wanted, frame);
    new FrameWatch(window, wanted, frame);
}

} // namespace korvane

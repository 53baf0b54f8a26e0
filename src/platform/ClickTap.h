#pragma once

#include "platform/DesktopSnapshot.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>

namespace zova {

// A listen-only source of mouse-downs. Handlers run on the tap's own thread and
// must only hand the press on.
class ClickTap {
public:
    // A pop-up (menu, list, tooltip) of another process, open when a press came.
    struct OpenPopup {
        WindowID window = 0;
        qint32 processID = 0; // 0 when unknown
        QRect frame; // in root coordinates
        QImage image; // as it looked at the press, `frame`'s size
    };
    struct Press {
        double x = 0;
        double y = 0;
        unsigned button = 0;
        QDateTime timestamp; // wall clock when the position was read
        // The pop-ups open at the press, topmost first. A menu closes as the
        // click on its item ends, before anyone else could read its pixels.
        QList<OpenPopup> popups {};
    };
    // The tap stopped listening by itself (lost connection); `code` says why.
    using PressHandler = std::function<void(const Press&)>;
    using LossHandler = std::function<void(quint32 code)>;

    // Code reported when the tap's connection failed.
    static constexpr quint32 connectionLost = 0xFFFFFFFE;

    virtual ~ClickTap() = default;
    // Starts listening; false when no listener can be made.
    virtual bool start(PressHandler onPress, LossHandler onLoss) = 0;
    virtual void stop() = 0;
    // Whether the listener is alive.
    virtual bool isEnabled() const = 0;
    // Makes a new listener after a loss; false when that fails.
    virtual bool reenable() = 0;
};

// Makes a new listener; null when none can be made.
using ClickTapFactory = std::function<std::unique_ptr<ClickTap>()>;

} // namespace zova

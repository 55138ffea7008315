#pragma once
#include <string>

// One input or window event, as the host loop hands it to the window procedure.
struct HostEvent {
    enum Type {
        None,
        Close,   // the user asked the window to close
        Resize,  // client size w × h
        Expose,  // the picture must be shown again
        KeyDown, // scan index (set-1 code, +256 extended); repeat for auto-repeat
        KeyUp,
        MouseMove,  // x, y; buttons held: 1 left, 2 right, 16 middle
        ButtonDown, // button: 1 left, 2 right, 3 middle
        ButtonUp,
        Wheel,       // wheel: notches, positive away from the user
        TextInput,   // text: UTF-8 committed by the keyboard or the input method
        TextEditing, // text: UTF-8 pre-edit of the input method
    };
    Type type = None;
    int scan = 0;
    bool repeat = false;
    int x = 0, y = 0;
    int buttons = 0;
    int button = 0;
    int wheel = 0;
    int w = 0, h = 0;
    std::string text;
};

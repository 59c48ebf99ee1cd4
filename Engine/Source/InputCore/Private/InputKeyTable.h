#pragma once

// The one key table: member name (which is also the key's permanent name), long display
// name, short display name, flags. EKeys and the details lookup are both built from it.
#define ZD_FOR_EACH_KEY(KEY)                                                             \
    KEY(MouseX, "Mouse X", "Mouse X", Axis1D)                                            \
    KEY(MouseY, "Mouse Y", "Mouse Y", Axis1D)                                            \
    KEY(Mouse2D, "Mouse XY 2D-Axis", "Mouse XY", Axis2D)                                 \
    KEY(MouseScrollUp, "Mouse Wheel Up", "Wheel Up", MouseButton)                        \
    KEY(MouseScrollDown, "Mouse Wheel Down", "Wheel Down", MouseButton)                  \
    KEY(MouseWheelAxis, "Mouse Wheel Axis", "Wheel Axis", Axis1D)                        \
    KEY(LeftMouseButton, "Left Mouse Button", "LMB", MouseButton)                        \
    KEY(RightMouseButton, "Right Mouse Button", "RMB", MouseButton)                      \
    KEY(MiddleMouseButton, "Middle Mouse Button", "MMB", MouseButton)                    \
    KEY(ThumbMouseButton, "Thumb Mouse Button", "Mouse Button 4", MouseButton)           \
    KEY(ThumbMouseButton2, "Thumb Mouse Button 2", "Mouse Button 5", MouseButton)        \
    KEY(BackSpace, "Backspace", "Backspace", NoFlags)                                    \
    KEY(Tab, "Tab", "Tab", NoFlags)                                                      \
    KEY(Enter, "Enter", "Enter", NoFlags)                                                \
    KEY(Pause, "Pause", "Pause", NoFlags)                                                \
    KEY(CapsLock, "Caps Lock", "Caps", NoFlags)                                          \
    KEY(Escape, "Escape", "Esc", NoFlags)                                                \
    KEY(SpaceBar, "Space Bar", "Space", NoFlags)                                         \
    KEY(PageUp, "Page Up", "PgUp", NoFlags)                                              \
    KEY(PageDown, "Page Down", "PgDn", NoFlags)                                          \
    KEY(End, "End", "End", NoFlags)                                                      \
    KEY(Home, "Home", "Home", NoFlags)                                                   \
    KEY(Left, "Left", "Left", NoFlags)                                                   \
    KEY(Up, "Up", "Up", NoFlags)                                                         \
    KEY(Right, "Right", "Right", NoFlags)                                                \
    KEY(Down, "Down", "Down", NoFlags)                                                   \
    KEY(Insert, "Insert", "Ins", NoFlags)                                                \
    KEY(Delete, "Delete", "Del", NoFlags)                                                \
    KEY(Zero, "0", "0", NoFlags)                                                         \
    KEY(One, "1", "1", NoFlags)                                                          \
    KEY(Two, "2", "2", NoFlags)                                                          \
    KEY(Three, "3", "3", NoFlags)                                                        \
    KEY(Four, "4", "4", NoFlags)                                                         \
    KEY(Five, "5", "5", NoFlags)                                                         \
    KEY(Six, "6", "6", NoFlags)                                                          \
    KEY(Seven, "7", "7", NoFlags)                                                        \
    KEY(Eight, "8", "8", NoFlags)                                                        \
    KEY(Nine, "9", "9", NoFlags)                                                         \
    KEY(A, "A", "A", NoFlags)                                                            \
    KEY(B, "B", "B", NoFlags)                                                            \
    KEY(C, "C", "C", NoFlags)                                                            \
    KEY(D, "D", "D", NoFlags)                                                            \
    KEY(E, "E", "E", NoFlags)                                                            \
    KEY(F, "F", "F", NoFlags)                                                            \
    KEY(G, "G", "G", NoFlags)                                                            \
    KEY(H, "H", "H", NoFlags)                                                            \
    KEY(I, "I", "I", NoFlags)                                                            \
    KEY(J, "J", "J", NoFlags)                                                            \
    KEY(K, "K", "K", NoFlags)                                                            \
    KEY(L, "L", "L", NoFlags)                                                            \
    KEY(M, "M", "M", NoFlags)                                                            \
    KEY(N, "N", "N", NoFlags)                                                            \
    KEY(O, "O", "O", NoFlags)                                                            \
    KEY(P, "P", "P", NoFlags)                                                            \
    KEY(Q, "Q", "Q", NoFlags)                                                            \
    KEY(R, "R", "R", NoFlags)                                                            \
    KEY(S, "S", "S", NoFlags)                                                            \
    KEY(T, "T", "T", NoFlags)                                                            \
    KEY(U, "U", "U", NoFlags)                                                            \
    KEY(V, "V", "V", NoFlags)                                                            \
    KEY(W, "W", "W", NoFlags)                                                            \
    KEY(X, "X", "X", NoFlags)                                                            \
    KEY(Y, "Y", "Y", NoFlags)                                                            \
    KEY(Z, "Z", "Z", NoFlags)                                                            \
    KEY(NumPadZero, "Num 0", "Num 0", NoFlags)                                           \
    KEY(NumPadOne, "Num 1", "Num 1", NoFlags)                                            \
    KEY(NumPadTwo, "Num 2", "Num 2", NoFlags)                                            \
    KEY(NumPadThree, "Num 3", "Num 3", NoFlags)                                          \
    KEY(NumPadFour, "Num 4", "Num 4", NoFlags)                                           \
    KEY(NumPadFive, "Num 5", "Num 5", NoFlags)                                           \
    KEY(NumPadSix, "Num 6", "Num 6", NoFlags)                                            \
    KEY(NumPadSeven, "Num 7", "Num 7", NoFlags)                                          \
    KEY(NumPadEight, "Num 8", "Num 8", NoFlags)                                          \
    KEY(NumPadNine, "Num 9", "Num 9", NoFlags)                                           \
    KEY(Multiply, "Num *", "Num *", NoFlags)                                             \
    KEY(Add, "Num +", "Num +", NoFlags)                                                  \
    KEY(Subtract, "Num -", "Num -", NoFlags)                                             \
    KEY(Decimal, "Num .", "Num .", NoFlags)                                              \
    KEY(Divide, "Num /", "Num /", NoFlags)                                               \
    KEY(F1, "F1", "F1", NoFlags)                                                         \
    KEY(F2, "F2", "F2", NoFlags)                                                         \
    KEY(F3, "F3", "F3", NoFlags)                                                         \
    KEY(F4, "F4", "F4", NoFlags)                                                         \
    KEY(F5, "F5", "F5", NoFlags)                                                         \
    KEY(F6, "F6", "F6", NoFlags)                                                         \
    KEY(F7, "F7", "F7", NoFlags)                                                         \
    KEY(F8, "F8", "F8", NoFlags)                                                         \
    KEY(F9, "F9", "F9", NoFlags)                                                         \
    KEY(F10, "F10", "F10", NoFlags)                                                      \
    KEY(F11, "F11", "F11", NoFlags)                                                      \
    KEY(F12, "F12", "F12", NoFlags)                                                      \
    KEY(NumLock, "Num Lock", "Num Lock", NoFlags)                                        \
    KEY(ScrollLock, "Scroll Lock", "Scroll Lock", NoFlags)                               \
    KEY(LeftShift, "Left Shift", "Shift", ModifierKey)                                   \
    KEY(RightShift, "Right Shift", "Shift", ModifierKey)                                 \
    KEY(LeftControl, "Left Ctrl", "Ctrl", ModifierKey)                                   \
    KEY(RightControl, "Right Ctrl", "Ctrl", ModifierKey)                                 \
    KEY(LeftAlt, "Left Alt", "Alt", ModifierKey)                                         \
    KEY(RightAlt, "Right Alt", "Alt", ModifierKey)                                       \
    KEY(LeftCommand, "Left Cmd", "Cmd", ModifierKey)                                     \
    KEY(RightCommand, "Right Cmd", "Cmd", ModifierKey)                                   \
    KEY(Semicolon, "Semicolon", ";", NoFlags)                                            \
    KEY(Equals, "Equals", "=", NoFlags)                                                  \
    KEY(Comma, "Comma", ",", NoFlags)                                                    \
    KEY(Underscore, "Underscore", "_", NoFlags)                                          \
    KEY(Hyphen, "Hyphen", "-", NoFlags)                                                  \
    KEY(Period, "Period", ".", NoFlags)                                                  \
    KEY(Slash, "Slash", "/", NoFlags)                                                    \
    KEY(Tilde, "Tilde", "`", NoFlags)                                                    \
    KEY(LeftBracket, "Left Bracket", "[", NoFlags)                                       \
    KEY(Backslash, "Backslash", "\\", NoFlags)                                           \
    KEY(RightBracket, "Right Bracket", "]", NoFlags)                                     \
    KEY(Apostrophe, "Apostrophe", "'", NoFlags)

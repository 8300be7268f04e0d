#pragma once
// The global pointer of a window that is made when it is first needed, not
// at start-up. It reads like the plain pointer it stands for
// (`FormOpcje->exec()`, `if (FormOpcje)`): using it makes the window through
// the maker installed at start-up when none exists yet. existing() looks
// without making it. The window still sets the pointer in its constructor
// and clears it in its destructor.

#include <functional>
#include <utility>

template <typename T> class WindowPointer {
public:
    WindowPointer() = default;
    WindowPointer(const WindowPointer &) = delete;
    WindowPointer &operator=(const WindowPointer &) = delete;

    WindowPointer &operator=(T *window)
    {
        window_ = window;
        return *this;
    }

    // The window; made now when there is none and a maker is installed.
    T *get()
    {
        if (!window_ && maker_ && !making_) {
            making_ = true;
            maker_();
            making_ = false;
        }
        return window_;
    }
    T *operator->() { return get(); }
    operator T *() { return get(); }

    // The window when it has been made, else null.
    T *existing() const { return window_; }
    friend bool operator==(const WindowPointer &p, T *window) { return p.window_ == window; }

    // What makes the window (it sets this pointer); empty: nothing is made on use.
    void setMaker(std::function<void()> maker) { maker_ = std::move(maker); }

private:
    T *window_ = nullptr;
    std::function<void()> maker_;
    bool making_ = false;
};

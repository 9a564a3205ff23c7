/*
 * Ties the release of Win32 and COM resources to scope, so that early returns in the callers leak
 * nothing. UniqueHandle and ComPtr are move-only owners: a move empties the source, and put()
 * lends the inner slot to a function that fills it. Both adopt what they are given without
 * duplicating it or adding a reference. WindowDc and SelectedObject instead undo an action on a
 * device context, and can be neither copied nor moved.
 */
#pragma once

// Owners for Win32 handles and COM pointers: one template over the handle type, its close function and
// its invalid value, with aliases for the handles the program uses.

#include <windows.h>
#include <objbase.h>

#include <utility>

namespace veltra::platform {

// Invalid is a function and not a value because INVALID_HANDLE_VALUE is a cast from an integer,
// which cannot be a template argument.
template <typename T, auto Close, auto Invalid>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(T handle) : handle_(handle) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        // The source is emptied before the old handle here is closed, so the two never own the
        // same one. Without the self check, a self-move would come back to the same handle by a
        // detour.
        if (this != &other) reset(other.release());
        return *this;
    }
    ~UniqueHandle() { reset(); }

    T get() const { return handle_; }
    explicit operator bool() const { return handle_ != Invalid(); }
    // The caller must close the returned handle from here on.
    T release() { return std::exchange(handle_, Invalid()); }
    // The held handle is closed before the new one is stored, so the argument must not be the
    // handle already held.
    void reset(T handle = Invalid()) {
        if (handle_ != Invalid()) Close(handle_);
        handle_ = handle;
    }
    // For out-parameters: releases what is held and hands out the slot.
    T* put() {
        reset();
        return &handle_;
    }

private:
    T handle_ = Invalid();
};

// CreateFile and FindFirstFile report failure with INVALID_HANDLE_VALUE, while functions such as
// CreateEvent return null. An alias with the wrong one would take a failed call for a live handle.
inline HANDLE InvalidFileHandle() { return INVALID_HANDLE_VALUE; }
template <typename T>
constexpr T NullHandle() {
    return nullptr;
}

inline void CloseFile(HANDLE h) { CloseHandle(h); }
inline void CloseKernelHandle(HANDLE h) { CloseHandle(h); }
inline void CloseFind(HANDLE h) { FindClose(h); }
// One function serves fonts, bitmaps, brushes and regions, since their handle types convert to
// HGDIOBJ.
inline void DeleteGdiObject(HGDIOBJ h) { DeleteObject(h); }
inline void DestroyMenuHandle(HMENU h) { DestroyMenu(h); }
inline void DestroyAccelHandle(HACCEL h) { DestroyAcceleratorTable(h); }
inline void DestroyIconHandle(HICON h) { DestroyIcon(h); }
inline void DestroyCursorHandle(HCURSOR h) { DestroyCursor(h); }
// For contexts made with CreateCompatibleDC; one from GetDC must go back through ReleaseDC, as
// WindowDc does.
inline void DeleteMemoryDc(HDC h) { DeleteDC(h); }

using UniqueFile = UniqueHandle<HANDLE, CloseFile, InvalidFileHandle>;                   // CreateFile
using UniqueKernelHandle = UniqueHandle<HANDLE, CloseKernelHandle, NullHandle<HANDLE>>;  // processes, events
using UniqueFind = UniqueHandle<HANDLE, CloseFind, InvalidFileHandle>;                   // FindFirstFile
using UniqueGdiObject = UniqueHandle<HGDIOBJ, DeleteGdiObject, NullHandle<HGDIOBJ>>;
using UniqueFont = UniqueHandle<HFONT, DeleteGdiObject, NullHandle<HFONT>>;
using UniqueBitmap = UniqueHandle<HBITMAP, DeleteGdiObject, NullHandle<HBITMAP>>;
using UniqueBrush = UniqueHandle<HBRUSH, DeleteGdiObject, NullHandle<HBRUSH>>;
using UniqueRegion = UniqueHandle<HRGN, DeleteGdiObject, NullHandle<HRGN>>;
using UniqueMenu = UniqueHandle<HMENU, DestroyMenuHandle, NullHandle<HMENU>>;
using UniqueAccel = UniqueHandle<HACCEL, DestroyAccelHandle, NullHandle<HACCEL>>;
using UniqueIcon = UniqueHandle<HICON, DestroyIconHandle, NullHandle<HICON>>;
using UniqueMemoryDc = UniqueHandle<HDC, DeleteMemoryDc, NullHandle<HDC>>;

// A COM interface pointer that releases what it holds.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) {
            reset();
            p_ = std::exchange(other.p_, nullptr);
        }
        return *this;
    }
    ~ComPtr() { reset(); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() {
        // Gives back one reference; the object itself may live on through references held
        // elsewhere.
        if (p_) p_->Release();
        p_ = nullptr;
    }
    // Drops the held reference first, because the callee overwrites the slot without looking at
    // it.
    T** put() {
        reset();
        return &p_;
    }
    void** put_void() { return reinterpret_cast<void**>(put()); }

private:
    T* p_ = nullptr;
};

// Pairs GetDC with ReleaseDC.
class WindowDc {
public:
    // A null window gives the DC of the whole screen, and ReleaseDC then takes the same null.
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// Selects an object into a DC and puts the previous one back.
class SelectedObject {
public:
    // Declare this after the owner of the object, so that it is destroyed first: a GDI object
    // should not be deleted while still selected into a DC.
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    ~SelectedObject() { SelectObject(dc_, previous_); }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace veltra::platform

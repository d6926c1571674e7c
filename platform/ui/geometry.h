/*
 * Plain value types for positions, sizes, list indexes, colours and fonts, passed by copy and
 * owning nothing but a font's name. Where equality is defined it compares every member exactly, so
 * two doubles that differ by a rounding error are not equal.
 */
#pragma once

#include <string>

namespace vlm::ui {

// Points; one point is one device-independent pixel of the window.
struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    Point origin() const { return {x, y}; }
    Size size() const { return {width, height}; }
    // The edge just past the rectangle: x 10 and width 5 give 15.
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    bool operator==(const Rect&) const = default;
};

// Distances inwards from each side, in the order top, left, bottom, right when filled from a
// braced list.
struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
};

struct IndexPath {
    int section = 0;
    int row = 0;  // also the item of a collection view
    bool operator==(const IndexPath&) const = default;
};

// A 2D scale (the only transform the screens use).
struct Transform {
    double scaleX = 1;
    double scaleY = 1;
    static Transform identity() { return {}; }
    static Transform scale(double sx, double sy) { return {sx, sy}; }
    bool operator==(const Transform&) const = default;
};

// sRGB (or Display P3 where a screen says so) colour, components 0...1.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    bool displayP3 = false;

    // Only the colour components are divided, so alpha stays in 0 to 1: (0, 122, 255) gives about
    // (0, 0.478, 1) and is opaque by default.
    static Color rgb255(double r, double g, double b, double a = 1) {
        return {r / 255.0, g / 255.0, b / 255.0, a};
    }
    static Color white(double level, double a = 1) { return {level, level, level, a}; }
    static Color clear() { return {0, 0, 0, 0}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color whiteColor() { return {1, 1, 1, 1}; }
    static Color red255() { return {1, 0, 0, 1}; }
    static Color lightGray() { return white(2.0 / 3.0); }
    static Color darkGray() { return white(1.0 / 3.0); }
    static Color gray() { return white(0.5); }
    // Stores the components unconverted and sets the flag, so the same numbers in sRGB compare as
    // a different colour.
    static Color p3(double r, double g, double b, double a = 1) { return {r, g, b, a, true}; }
    bool operator==(const Color&) const = default;
};

struct Font {
    std::string name;  // "AvenirNext-Medium"; empty means the system font
    double pointSize = 17;
    bool bold = false;
    static Font named(std::string name, double size) { return {std::move(name), size, false}; }
    static Font system(double size) { return {"", size, false}; }
    static Font boldSystem(double size) { return {"", size, true}; }
    bool operator==(const Font&) const = default;
};

}  // namespace vlm::ui

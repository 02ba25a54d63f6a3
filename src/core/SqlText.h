#pragma once

#include <QString>
#include <QVariantList>

namespace gw {

// A piece of SQL with its bound values: "?" placeholders in the text, the
// values in order. Filters passed between windows are SqlTexts, so a value
// never becomes part of the statement text.
struct SqlText {
    QString text;
    QVariantList values;

    SqlText() = default;
    SqlText(QString sql, QVariantList bound = {}) : text(std::move(sql)), values(std::move(bound)) {}

    bool isEmpty() const { return text.isEmpty(); }
    SqlText& operator+=(const SqlText& other)
    {
        text += other.text;
        values += other.values;
        return *this;
    }
    friend SqlText operator+(SqlText left, const SqlText& right) { return left += right; }
    friend bool operator==(const SqlText&, const SqlText&) = default;
};

} // namespace gw

#pragma once

#include <QString>

#include <stdexcept>

namespace pesalibro {

// A failure that ends a user action. Its text is what the general error handler shows.
class Failure : public std::runtime_error
{
public:
    explicit Failure(const QString& text)
        : std::runtime_error(text.toStdString())
        , m_text(text)
    {
    }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

} // namespace pesalibro

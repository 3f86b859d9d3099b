#pragma once

#include <QWidget>

#include <memory>

namespace korvane {

// The whole window on an in-memory database with sample content, signed in, at a
// location: what the screenshot tool renders.
class ShellPreview : public QWidget
{
    Q_OBJECT

public:
    explicit ShellPreview(const QString& location, QWidget* parent = nullptr);
    ~ShellPreview() override;

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace korvane

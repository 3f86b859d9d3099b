#pragma once

#include <QWidget>

#include <functional>
#include <memory>

namespace korvane {

class AccountActions;
class KorvaneDatabase;

struct ShellPreviewOptions
{
    bool signedIn = true;
    // The account screens' actions (needed on the sign-in pages).
    std::shared_ptr<AccountActions> accountActions;
    std::function<QWidget*()> createProfileScreen;
    // Adds a scene's own rows after the shared sample content.
    std::function<void(KorvaneDatabase&)> seed;
    // Adds content of its own and names the location to open instead (a page of
    // something it made); an empty text keeps `location`.
    std::function<QString(KorvaneDatabase&, const QString& userId)> seedPage;
};

// The whole window on an in-memory database with sample content, at a location:
// what the screenshot tool renders.
class ShellPreview : public QWidget
{
    Q_OBJECT

public:
    explicit ShellPreview(const QString& location, ShellPreviewOptions previewOptions = {}, QWidget* parent = nullptr);
    ~ShellPreview() override;

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace korvane

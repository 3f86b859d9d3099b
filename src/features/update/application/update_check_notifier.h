#pragma once

#include "features/update/domain/update_check_result.h"

#include <QObject>

#include <qcoro/qcorotask.h>

namespace korvane {

class UpdateRepository;

// The manual update check's latest result (idle, then checking, then the outcome).
class UpdateCheckNotifier : public QObject
{
    Q_OBJECT

public:
    explicit UpdateCheckNotifier(UpdateRepository& repository, QObject* parent = nullptr);

    const UpdateCheckResult& value() const { return m_value; }
    QCoro::Task<UpdateCheckResult> check();

Q_SIGNALS:
    void changed();

private:
    void set(UpdateCheckResult value);

    UpdateRepository& m_repository;
    UpdateCheckResult m_value;
};

} // namespace korvane

/*
 * Holds the current problem text and signals only when it differs.
 */
#include "shared/util/problem_status.h"

namespace korvane {

void ProblemStatus::setProblem(const QString& problem)
{
    if (problem == m_problem)
        return;
    m_problem = problem;
    Q_EMIT changed();
}

} // namespace korvane

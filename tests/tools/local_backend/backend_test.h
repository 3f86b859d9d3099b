#pragma once

#include "backend_http.h"
#include "support/local_backend_process.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <memory>

namespace korvane::test {

// One backend process per test suite; tests keep apart by using fresh accounts.
class BackendTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_backend = std::make_unique<LocalBackendProcess>(); }
    static void TearDownTestSuite() { s_backend.reset(); }

    void SetUp() override { ASSERT_TRUE(s_backend->isRunning()) << s_backend->output().toStdString(); }

    LocalBackendProcess& backend() { return *s_backend; }

    static inline std::unique_ptr<LocalBackendProcess> s_backend;
    BackendHttp http{*s_backend};
};

} // namespace korvane::test

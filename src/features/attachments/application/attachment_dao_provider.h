/*
 * Declares the provider through which a scope supplies the AttachmentDao.
 */
#pragma once

#include "shared/providers/provider_scope.h"

namespace korvane {

class AttachmentDao;

extern const Provider<AttachmentDao*> attachmentDaoProvider;

} // namespace korvane

// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#pragma once

#include <QString>

#include <sys/types.h>

// The names of the system's users and groups, for messages. They are read
// from the machine's own /etc/passwd and /etc/group, never through the name
// service, which may ask an LDAP or SSSD server and keep the window waiting
// for it: an account that only a server knows is named by its number.
QString NombreDeUsuario(uid_t uid);
QString NombreDeGrupo(gid_t gid);

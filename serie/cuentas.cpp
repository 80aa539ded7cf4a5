// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Cía. Zarvel

#include "cuentas.h"

#include <grp.h>
#include <pwd.h>

#include <cstdio>
#include <memory>

namespace {

// Finds an account's name by reading the file entry by entry up to the first match, and gives the
// number as text when the file does not open or has no such entry. This deleter closes the file on
// early returns too.
struct Cerrar {
    void operator()(FILE *archivo) const { std::fclose(archivo); }
};
using Archivo = std::unique_ptr<FILE, Cerrar>;

Archivo Abrir(const char *ruta)
{
    return Archivo(std::fopen(ruta, "re"));
}

} // namespace

QString NombreDeUsuario(uid_t uid)
{
    if (const Archivo archivo = Abrir("/etc/passwd")) {
        // The entry lives in storage that the next call overwrites, so the name is copied out at
        // once.
        while (const passwd *usuario = ::fgetpwent(archivo.get())) {
            if (usuario->pw_uid == uid)
                return QString::fromLocal8Bit(usuario->pw_name);
        }
    }
    return QString::number(uid);
}

QString NombreDeGrupo(gid_t gid)
{
    if (const Archivo archivo = Abrir("/etc/group")) {
        while (const group *grupo = ::fgetgrent(archivo.get())) {
            if (grupo->gr_gid == gid)
                return QString::fromLocal8Bit(grupo->gr_name);
        }
    }
    return QString::number(gid);
}

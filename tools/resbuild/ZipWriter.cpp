// Zip writing through minizip. Pictures are already compressed, so entries are stored as they are.
#include "ZipWriter.h"

#include <minizip/zip.h>

#include <cstdio>
#include <cstring>

namespace resbuild {

bool ZipWriter::write(const std::string& path) const {
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zf) {
        std::fprintf(stderr, "resbuild: cannot create %s\n", path.c_str());
        return false;
    }
    bool ok = true;
    for (const auto& [name, bytes] : _entries) {
        zip_fileinfo info;
        std::memset(&info, 0, sizeof info);
        // A fixed date (2000-01-01 00:00) keeps the archive reproducible.
        info.tmz_date.tm_year = 2000;
        info.tmz_date.tm_mon = 0;
        info.tmz_date.tm_mday = 1;
        if (zipOpenNewFileInZip64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0) != ZIP_OK ||
            zipWriteInFileInZip(zf, bytes.data(), unsigned(bytes.size())) != ZIP_OK || zipCloseFileInZip(zf) != ZIP_OK) {
            std::fprintf(stderr, "resbuild: cannot write entry %s of %s\n", name.c_str(), path.c_str());
            ok = false;
            break;
        }
    }
    if (zipClose(zf, nullptr) != ZIP_OK) ok = false;
    return ok;
}

} // namespace resbuild

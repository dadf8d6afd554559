#pragma once
// The profile-file port on Windows: the platform's own profile functions. A settings path of
// MAX_PATH bytes or more cannot be handed to them whole, so it reads as a missing file and is
// never written.

#include <string>

#include "platform/ports/profile_file.h"

namespace kivro {

class Win32ProfileFile final : public ProfileFile {
  public:
    int getInt(const char* path, const char* section, const char* key, int defaultValue) override;
    std::string getString(const char* path, const char* section, const char* key,
                          const char* defaultValue) override;
    bool writeString(const char* path, const char* section, const char* key,
                     const char* value) override;
    std::string lastWriteError() const override { return lastWriteError_; }

  private:
    std::string lastWriteError_;
};

}  // namespace kivro

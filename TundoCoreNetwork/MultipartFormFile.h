#pragma once

#include <map>
#include <string>
#include <vector>

namespace tundo {

// One file part of a multipart upload.
struct MultipartFormFile {
    MultipartFormFile(std::string fieldName, std::string filename, std::string mimeType, std::string data)
        : fieldName(std::move(fieldName)), filename(std::move(filename)), mimeType(std::move(mimeType)),
          data(std::move(data)) {}

    // Written as they are (refused when they hold CR, LF or NUL).
    const std::string fieldName;
    // Written without carriage returns and line feeds, '"' as '_'.
    const std::string filename;
    const std::string mimeType;
    // The file's bytes.
    const std::string data;
};

// A whole multipart form: text fields in ascending order of their names,
// then the files in order.
struct MultipartForm {
    std::map<std::string, std::string> fields;
    std::vector<MultipartFormFile> files;
};

} // namespace tundo

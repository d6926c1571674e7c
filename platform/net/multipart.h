#pragma once

#include <string>
#include <vector>

namespace vlm::net {

// One part of a multipart/form-data body. A text field has no file name; a file part takes
// its content either from bytes held here or from a file on disk, read while the body
// streams out (never whole into memory).
struct FormPart {
    std::string name;
    std::string fileName;     // empty: a text field
    std::string contentType;  // of a file part
    std::string bytes;        // the content, unless filePath is set
    std::string filePath;     // a file whose bytes are the content

    static FormPart field(std::string name, std::string value);
    static FormPart data(std::string name, std::string fileName, std::string contentType,
                         std::string bytes);
    static FormPart file(std::string name, std::string fileName, std::string contentType,
                         std::string filePath);
};

// A multipart form: its parts go out in this order, under a boundary the client chooses.
struct MultipartForm {
    std::vector<FormPart> parts;
};

// Whether every file part's file can be opened for reading now (a check before sending;
// the send fails the same way when one cannot).
bool filePartsReadable(const MultipartForm& form);

}  // namespace vlm::net

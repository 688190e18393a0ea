// The upload body: exact multipart bytes around an in-memory ZIP of the level's two files.
#include <gtest/gtest.h>

#include <string>

#include "online/level_upload.h"
#include "support/temp_folder.h"
#include "support/unzip.h"

namespace {

// Each test runs in a fresh temporary folder, so the relative paths in the request name files that
// the test itself wrote there.
class LevelUpload : public InTempFolder {
protected:
    // SetUp fills this with a map file 1.l, a level data file 1.ld and three plain field values;
    // RefusesValuesWithLineBreaks calls SetUp again to restore it between cases.
    UploadLevelRequest request;
    void SetUp() override {
        request.map_path = "./1.l";
        request.level_data_path = "./1.ld";
        request.name = "Tower";
        request.author = "";
        request.difficulty = "3";
    }
    // Splits the body into the text before the archive, the archive and the text after it.
    static void split(const std::string& body, std::string& head, std::string& archive, std::string& tail) {
        const std::string file_part = "filename=\"file\"\r\n\r\n";
        const std::string closing = "\r\n--KjwIkbSmsvGwnrsnyqUeGg9la3RaePtIsr--\r\n";
        // start lies just after the blank line that ends the file part's headers. end is the CRLF
        // before the closing delimiter, found from the back so archive bytes that look like it
        // cannot end the archive early. The archive leaves out that CRLF, which belongs to the
        // tail.
        size_t start = body.find(file_part) + file_part.size();
        size_t end = body.rfind(closing);
        ASSERT_NE(end, std::string::npos);
        head = body.substr(0, start);
        archive = body.substr(start, end - start);
        tail = body.substr(end);
    }
};

TEST_F(LevelUpload, BodyHoldsTheFieldsAndAZipOfBothFiles) {
    const std::string map(5000, 'm');  // long enough to be deflated
    const std::string level_data = "[general]\nname=Tower\n";
    dir.write("1.l", map);
    dir.write("1.ld", level_data);

    DownloadParams params;
    ASSERT_TRUE(build_upload_body(request, params));
    EXPECT_EQ(params.content_type, "multipart/form-data; boundary=KjwIkbSmsvGwnrsnyqUeGg9la3RaePtIsr");

    std::string head, archive, tail;
    split(params.body.str(), head, archive, tail);
    // The empty author still gets its own part: the blank line after its header is followed
    // directly by the CRLF that ends the part.
    EXPECT_EQ(head,
              "--KjwIkbSmsvGwnrsnyqUeGg9la3RaePtIsr\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\nTower\r\n"
              "--KjwIkbSmsvGwnrsnyqUeGg9la3RaePtIsr\r\nContent-Disposition: form-data; name=\"author\"\r\n\r\n\r\n"
              "--KjwIkbSmsvGwnrsnyqUeGg9la3RaePtIsr\r\nContent-Disposition: form-data; name=\"difficulty\"\r\n\r\n3\r\n"
              "--KjwIkbSmsvGwnrsnyqUeGg9la3RaePtIsr\r\nContent-Disposition: form-data; name=\"file\"; "
              "filename=\"file\"\r\n\r\n");
    EXPECT_EQ(tail, "\r\n--KjwIkbSmsvGwnrsnyqUeGg9la3RaePtIsr--\r\n");

    std::vector<UnzippedMember> members;
    // Members come out in archive order, with the level data first as level.ld and then the map as
    // level.l. Method 8 is deflate, and the 5000 repeated bytes shrink the whole archive below the
    // map's size.
    ASSERT_TRUE(unzip_members(archive, members));
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].name, "level.ld");
    EXPECT_EQ(members[0].contents, level_data);
    EXPECT_EQ(members[1].name, "level.l");
    EXPECT_EQ(members[1].contents, map);
    EXPECT_EQ(members[1].compression, 8);
    EXPECT_LT(archive.size(), map.size());
}

TEST_F(LevelUpload, AMissingFileIsLeftOutOfTheArchive) {
    dir.write("1.ld", "x=1\n");
    std::vector<UnzippedMember> members;
    // make_level_zip takes the level data path first and the map path second. A file that cannot
    // be read is skipped and does not fail the archive, and with neither file the result is an
    // empty string.
    ASSERT_TRUE(unzip_members(make_level_zip("./1.ld", "./missing.l"), members));
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].name, "level.ld");
    EXPECT_EQ(make_level_zip("./none.ld", "./none.l"), "");
}

TEST_F(LevelUpload, RefusesValuesWithLineBreaks) {
    // Each kind of line break (CRLF, bare LF and bare CR) is tried in each of the three text
    // fields. That makes nine cases, each starting from a request restored by SetUp.
    const char* values[] = {"a\r\nb", "a\nb", "a\rb"};
    for (const char* value : values) {
        for (RuntimeString UploadLevelRequest::*field :
             {&UploadLevelRequest::name, &UploadLevelRequest::author, &UploadLevelRequest::difficulty}) {
            SetUp();
            request.*field = value;
            DownloadParams params;
            // A refused request must leave the body untouched, with nothing half written.
            EXPECT_FALSE(build_upload_body(request, params)) << value;
            EXPECT_TRUE(params.body.empty());
        }
    }
}

// A field or a stored (incompressible) level file may hold the usual boundary, with a forged part
// after it: the body then takes a boundary that no part holds, and every part arrives whole.
TEST_F(LevelUpload, TheBoundaryIsOneThatNoPartHolds) {
    const std::string usual = "KjwIkbSmsvGwnrsnyqUeGg9la3RaePtIsr";
    const std::string forged = "\r\n--" + usual + "\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\nForged\r\n";
    std::string map;
    // A linear congruential step, keeping only the top byte, gives 4096 bytes with no pattern
    // deflate can use. The map is therefore stored, and the forged text survives verbatim inside
    // the archive, as the assertion below checks.
    uint32_t noise = 12345;
    for (int i = 0; i < 4096; ++i) {
        noise = noise * 1103515245u + 12345u;
        map += char(noise >> 24);
    }
    map.insert(2048, forged);
    dir.write("1.l", map);
    dir.write("1.ld", "[general]\nname=Tower\n");
    ASSERT_NE(make_level_zip("./1.ld", "./1.l").find(forged), std::string::npos) << "the map is stored as it is";
    // The author field also carries the usual boundary after two dashes, so a delimiter built from
    // that boundary would match inside this part.
    request.author = "x--" + usual;

    DownloadParams params;
    ASSERT_TRUE(build_upload_body(request, params));
    const std::string prefix = "multipart/form-data; boundary=";
    ASSERT_EQ(params.content_type.str().substr(0, prefix.size()), prefix);
    const std::string boundary = params.content_type.str().substr(prefix.size());
    EXPECT_NE(boundary, usual);
    // 70 characters is the longest boundary multipart allows.
    EXPECT_LE(boundary.size(), 70u);

    // Cut at every delimiter: exactly the four parts and the closing one come out.
    const std::string body = params.body.str();
    const std::string delimiter = "--" + boundary;
    std::vector<std::string> pieces;
    // The body must open with a delimiter. Each piece is what lies between one delimiter and the
    // next, so any occurrence of the boundary inside a field or the archive would add a piece.
    size_t at = body.find(delimiter);
    ASSERT_EQ(at, 0u);
    while (at != std::string::npos) {
        size_t next = body.find(delimiter, at + delimiter.size());
        pieces.push_back(body.substr(at + delimiter.size(), next == std::string::npos ? std::string::npos
                                                                                       : next - at - delimiter.size()));
        at = next;
    }
    // Five pieces means name, author, difficulty, file and the closing marker, with no false cut
    // anywhere. The last two bytes of the file piece are the CRLF before the next delimiter, and
    // they are dropped before unzipping.
    ASSERT_EQ(pieces.size(), 5u);
    EXPECT_EQ(pieces[1], "\r\nContent-Disposition: form-data; name=\"author\"\r\n\r\nx--" + usual + "\r\n");
    EXPECT_EQ(pieces[4], "--\r\n");
    const std::string file_head = "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"file\"\r\n\r\n";
    ASSERT_EQ(pieces[3].substr(0, file_head.size()), file_head);
    std::vector<UnzippedMember> members;
    ASSERT_TRUE(unzip_members(pieces[3].substr(file_head.size(), pieces[3].size() - file_head.size() - 2), members));
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[1].contents, map);
}

}  // namespace

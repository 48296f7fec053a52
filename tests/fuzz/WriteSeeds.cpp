// Writes the fuzzers' first inputs: every sample picture (valid and hostile) as a picture input,
// and answers and sync files that carry some of them.
#include "PictureSamples.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace
{
    void write (const std::string& path, const std::string& content)
    {
        std::ofstream (path, std::ios::binary) << content;
    }

    std::string bytesText (const PictureSamples::Bytes& data)
    {
        return std::string (data.begin(), data.end());
    }

    std::string notificationJson (int id, const std::string& picture)
    {
        return "{\"id\": \"n" + std::to_string (id) + "\", \"publicationTime\": 1700000000000, \"productId\": \"drellow\", "
               "\"title\": \"Title\", \"body\": \"Body\", \"url\": \"https://example.com\", \"imageBase64\": \"" + picture + "\"}";
    }

    // One block of the notification files: a 64-bit little-endian length, then the bytes.
    std::string block (const std::string& payload)
    {
        std::string out;
        for (int i = 0; i < 8; ++i)
            out += (char) ((payload.size() >> (8 * i)) & 0xff);
        return out + payload;
    }
}

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: %s <picture seed folder> <answer seed folder>\n", argv[0]);
        return 2;
    }

    const std::string pictures = argv[1], answers = argv[2];
    auto samples = PictureSamples::valid();
    for (auto& s : PictureSamples::hostile())
        samples.push_back (s);

    std::string answer = "[", syncFile;
    int index = 0;

    for (auto& s : samples)
    {
        const auto name = std::to_string (index);
        // Even mode byte: the picture's bytes; odd: its Base64 text.
        write (pictures + "/bytes-" + name, std::string (1, '\0') + bytesText (s.data));
        write (pictures + "/text-" + name, std::string (1, '\1') + PictureSamples::toBase64 (s.data));

        // The answers carry the small pictures only, so that the seeds stay quick to run.
        if (s.data.size() < 4096)
        {
            const auto json = notificationJson (index, PictureSamples::toBase64 (s.data));
            answer += (answer.size() > 1 ? ", " : "") + json;
            syncFile += block (json);
        }

        ++index;
    }

    write (answers + "/answer", answer + "]");
    write (answers + "/sync", syncFile);
    write (answers + "/sync-cut", syncFile.substr (0, syncFile.size() / 2));
    write (answers + "/nested", "[{\"id\": \"x\", \"metaJson\": [[[[[[{\"a\": [1, 2.5e308, -0.0, \"\\u0000\"]}]]]]]]}]");
    write (answers + "/odd-ids", "[{\"id\": {}}, {\"id\": []}, {\"id\": 7}, {\"id\": \"\"}, {\"title\": \"no id\"}, 3, \"text\"]");
    return 0;
}

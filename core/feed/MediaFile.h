#pragma once

#include <cstdint>
#include <optional>
#include <string>

class CFeedEditor;

// What an enclosure says of a local file: its length in bytes, its MIME type as podcast
// directories expect it, taken from the content and never from the name, and its duration when
// it has one. Audio and video are read through libavformat: it reads the duration from every
// container listed below, audio and video, and detects the format from the content; it is in
// Debian main. Only what the probe needs is read, so a large file costs no more than a small one.
//
//   MP3 audio/mpeg, MP4 audio only audio/x-m4a, MP4 with video video/mp4, QuickTime
//   video/quicktime, raw AAC audio/aac, Ogg audio/ogg (video/ogg with video), FLAC audio/flac,
//   WAV audio/wav; PDF application/pdf and EPUB application/epub+zip by their signatures.
class CMediaFile {
public:
    // The language texts of the step that takes a file into an article and of the errors.
    static constexpr int kTakeStep = 50500;
    static constexpr int kUnreadableKey = 50501;
    static constexpr int kUnknownKey = 50502;
    static constexpr int kTooLargeKey = 50503;

    // The facts of the file at path; on failure ErrorKey() names why and Detail() adds what the
    // system or libavformat said.
    static CMediaFile Read(const std::string& path);

    bool Ok() const { return m_errorKey == 0; }
    int ErrorKey() const { return m_errorKey; }
    const std::string& Detail() const { return m_detail; }

    const std::string& Path() const { return m_path; }
    // At most what an enclosure's length holds (INT_MAX): a longer file is refused.
    int64_t Length() const { return m_length; }
    const std::string& Type() const { return m_type; }
    // The first audio stream's codec as libavformat names it ("opus", "vorbis"); empty without one.
    const std::string& Codec() const { return m_codec; }
    std::optional<double> Seconds() const { return m_seconds; }

    // The enclosure address of a file in folder or below it: its path relative to the folder,
    // percent-encoded ("Folge 1.mp3" -> "Folge%201.mp3"); empty for a file elsewhere.
    static std::string RelativeAddress(const std::string& file, const std::string& folder);

    // Takes the facts into the article with this id as one step: the enclosure's length and type,
    // the episode's itunes:duration (cleared when the file has none), and the enclosure address:
    // address unless it is empty, else, when the article has none, the file's relative address
    // in the feed's folder. False, and nothing changed, when the file was not read or the list
    // lacks the article.
    bool TakeInto(CFeedEditor& editor, int list, uint32_t id, const std::string& address = {}) const;

private:
    explicit CMediaFile(std::string path) : m_path(std::move(path)) {}
    // Audio and video through libavformat, from the open file descriptor.
    void ReadMedia(int fd);
    void Fail(int key, std::string detail);

    std::string m_path;
    int64_t m_length = 0;
    std::string m_type;
    std::string m_codec;
    std::optional<double> m_seconds;
    int m_errorKey = 0;
    std::string m_detail;
};

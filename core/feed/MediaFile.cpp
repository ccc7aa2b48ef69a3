/*
 * Identifies a local file by its content and writes the findings into an article's enclosure. Read
 * opens the file once, checks its first bytes for PDF and EPUB and passes the rest to libavformat
 * over the same descriptor; Fail records the reason of a refusal and clears type and length.
 * TakeInto changes the article only for a file that was read without error, and works out a
 * relative address when neither the caller nor the article has one.
 */
#include "core/feed/MediaFile.h"

#include "core/feed/FeedDocument.h"
#include "core/feed/FeedEditor.h"
#include "core/feed/PodcastFields.h"
#include "core/publish/RelativePath.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The demuxers whose files the type table below knows. Any other is refused before it reads a
// header, so no playlist or reference format opens further files or addresses.
constexpr char kDemuxers[] = "mp3,mov,ogg,flac,wav,aac";
constexpr int kBufferSize = 64 * 1024;

// What the two callbacks get through libavformat's opaque pointer. It lives on ReadMedia's stack
// and must outlast the I/O context that points to it.
struct Source {
    int fd;
    int64_t size;
};

int ReadPacket(void* opaque, uint8_t* buffer, int size)
{
    const auto* source = static_cast<const Source*>(opaque);
    ssize_t count = 0;
    do {
        count = ::read(source->fd, buffer, static_cast<size_t>(size));
    } while (count < 0 && errno == EINTR);
    if (count < 0)
        return AVERROR(errno);
    // libavformat wants the end of the file as AVERROR_EOF; a plain 0 doesn't count as the end.
    return count == 0 ? AVERROR_EOF : static_cast<int>(count);
}

int64_t Seek(void* opaque, int64_t offset, int whence)
{
    const auto* source = static_cast<const Source*>(opaque);
    // AVSEEK_SIZE asks for the length and must leave the position alone.
    if ((whence & AVSEEK_SIZE) != 0)
        return source->size;
    // AVSEEK_FORCE is libavformat's own flag, which lseek doesn't know, so it is masked out.
    const off_t position = ::lseek(source->fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(errno) : static_cast<int64_t>(position);
}

struct IoContextFree {
    void operator()(AVIOContext* io) const
    {
        // libavformat may have replaced the buffer it was given.
        av_freep(static_cast<void*>(&io->buffer));
        // avio_context_free leaves the buffer alone, and the buffer is reached through the
        // context, so it has to go first.
        avio_context_free(&io);
    }
};
// avformat_close_input doesn't free an I/O context the caller supplied; that one keeps its own
// owner.
struct FormatClose {
    void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};

std::string AvError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

bool StartsWith(std::string_view head, std::string_view signature)
{
    return head.substr(0, signature.size()) == signature;
}

// An EPUB is a ZIP file whose first entry, stored uncompressed, is "mimetype" holding its type.
bool IsEpub(std::string_view head)
{
    // A ZIP entry's header takes 30 bytes, so the name fills 30 to 37 and, with no extra field,
    // the type fills 38 to 57: hence the 58 bytes.
    return StartsWith(head, std::string_view("PK\x03\x04", 4)) && head.size() >= 58 && head.substr(30, 8) == "mimetype"
        && head.substr(38, 20) == "application/epub+zip";
}

bool IsVideo(const AVStream& stream)
{
    // Cover art comes as a video stream of one picture.
    return stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO && (stream.disposition & AV_DISPOSITION_ATTACHED_PIC) == 0;
}

std::string TypeOf(const AVFormatContext& format, bool video)
{
    const std::string_view demuxer = format.iformat->name;
    if (demuxer == "mp3")
        return "audio/mpeg";
    if (demuxer == "aac")
        return "audio/aac";
    if (demuxer == "flac")
        return "audio/flac";
    if (demuxer == "wav")
        return "audio/wav";
    if (demuxer == "ogg")
        return video ? "video/ogg" : "audio/ogg";
    // One demuxer, whose name is a comma-separated list, reads MP4, M4A and QuickTime alike, so
    // the brand and the streams have to tell them apart.
    if (demuxer.starts_with("mov,")) {
        const AVDictionaryEntry* brand = av_dict_get(format.metadata, "major_brand", nullptr, 0);
        // The brand is tested before the streams: a QuickTime file is video/quicktime even with
        // audio alone.
        if (brand && std::string_view(brand->value).starts_with("qt"))
            return "video/quicktime";
        return video ? "video/mp4" : "audio/x-m4a";
    }
    return {};
}

// Unreserved characters and "/" stay, everything else is percent-encoded, so the address holds
// no space and no ":" that would read as a scheme.
std::string PercentEncoded(std::string_view path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : path) {
        // Unsigned, so that a UTF-8 byte above 127 gives valid indices into kHex: 0xC3 becomes
        // %C3.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || c == '-'
            || c == '.' || c == '_' || c == '~' || c == '/') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 15];
        }
    }
    return encoded;
}

}  // namespace

CMediaFile CMediaFile::Read(const std::string& path)
{
    CMediaFile file(path);
    // Not blocking: a named pipe is refused below instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        file.Fail(kUnreadableKey, std::strerror(errno));
        return file;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        file.Fail(kUnreadableKey, S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "not a regular file");
    } else if (status.st_size > INT_MAX) {
        file.Fail(kTooLargeKey, std::to_string(status.st_size));
    } else {
        // Set before the probe, since ReadMedia gives it to libavformat as the file's size.
        file.m_length = status.st_size;
        char head[64] = {};
        // pread doesn't move the file position, so libavformat still starts reading at the first
        // byte.
        const ssize_t count = ::pread(fd, head, sizeof head, 0);
        const std::string_view start(head, count > 0 ? static_cast<size_t>(count) : 0);
        if (count < 0)
            file.Fail(kUnreadableKey, std::strerror(errno));
        else if (StartsWith(start, "%PDF-"))
            file.m_type = "application/pdf";
        else if (IsEpub(start))
            file.m_type = "application/epub+zip";
        else
            file.ReadMedia(fd);
    }
    ::close(fd);
    return file;
}

// Sets the type, and codec and duration where the file has them, or fails with a key. The
// descriptor stays the caller's to close. io is declared before format, so the format is closed
// while its I/O context still exists.
void CMediaFile::ReadMedia(int fd)
{
    // libavformat's own messages would go to stderr; its errors reach the caller as codes.
    av_log_set_level(AV_LOG_QUIET);
    Source source {fd, m_length};
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    std::unique_ptr<AVIOContext, IoContextFree> io(
        buffer ? avio_alloc_context(buffer, kBufferSize, 0, &source, ReadPacket, nullptr, Seek) : nullptr);
    // No context means nothing owns the buffer yet, so it is freed by hand; av_free accepts null.
    if (!io) {
        av_free(buffer);
        Fail(kUnreadableKey, AvError(AVERROR(ENOMEM)));
        return;
    }
    AVFormatContext* opened = avformat_alloc_context();
    if (!opened) {
        Fail(kUnreadableKey, AvError(AVERROR(ENOMEM)));
        return;
    }
    // With pb set beforehand, libavformat reads through the callbacks instead of opening a file.
    opened->pb = io.get();
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kDemuxers, 0);
    // No file name: the format is probed from the content alone, never guessed from an extension.
    int result = avformat_open_input(&opened, "", nullptr, &options);
    // The open call leaves the options it didn't use in the dictionary, so it is freed on success
    // and failure alike.
    av_dict_free(&options);
    // A failed open has already freed the context, so format takes ownership only after this
    // check.
    if (result < 0) {
        // A format outside the list ends as EINVAL, content no demuxer knows as INVALIDDATA.
        Fail(result == AVERROR(EIO) ? kUnreadableKey : kUnknownKey, result == AVERROR(EINVAL) ? "" : AvError(result));
        return;
    }
    const std::unique_ptr<AVFormatContext, FormatClose> format(opened);
    // Reads some packets to fill in what the header leaves open, so it has to come before the
    // streams and the duration are looked at.
    result = avformat_find_stream_info(format.get(), nullptr);
    if (result < 0) {
        Fail(kUnknownKey, AvError(result));
        return;
    }
    bool video = false;
    const AVStream* audio = nullptr;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream& stream = *format->streams[i];
        video = video || IsVideo(stream);
        if (!audio && stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            audio = &stream;
    }
    // A container with only a cover picture has neither audio nor video here, gets no type and is
    // refused below.
    m_type = audio || video ? TypeOf(*format, video) : std::string();
    if (m_type.empty()) {
        Fail(kUnknownKey, format->iformat->name);
        return;
    }
    if (audio)
        m_codec = avcodec_get_name(audio->codecpar->codec_id);
    // Durations count in units of 1/AV_TIME_BASE second: 90500000 becomes 90.5. An unknown or zero
    // one leaves m_seconds unset.
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        m_seconds = static_cast<double>(format->duration) / AV_TIME_BASE;
}

void CMediaFile::Fail(int key, std::string detail)
{
    m_errorKey = key;
    m_detail = std::move(detail);
    m_type.clear();
    m_length = 0;
}

std::string CMediaFile::RelativeAddress(const std::string& file, const std::string& folder)
{
    std::error_code error;
    std::string base = folder;
    // /feed// becomes /feed, while the size test keeps a lone / as the root.
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    const fs::path absoluteBase = fs::absolute(base, error);
    const fs::path absoluteFile = fs::absolute(file, error);
    if (base.empty() || absoluteFile.filename().empty())
        return {};
    // Links in the folders are resolved, the file's own name is kept: a link in the feed's folder
    // is served from there.
    const fs::path realBase = fs::weakly_canonical(absoluteBase, error);
    if (error)
        return {};
    const fs::path realParent = fs::weakly_canonical(absoluteFile.parent_path(), error);
    if (error)
        return {};
    const std::string address =
        PercentEncoded((realParent / absoluteFile.filename()).lexically_relative(realBase).generic_string());
    return CRelativePath::StaysInside(address) ? address : std::string();
}

bool CMediaFile::TakeInto(CFeedEditor& editor, int list, uint32_t id, const std::string& address) const
{
    const CFeedDocument& feed = editor.Feed();
    const long index = feed.List(list).FindIndex(id);
    if (!Ok() || index < 0)
        return false;
    const CFeedEditor::CStep step(editor, kTakeStep);
    std::string url = address;
    if (url.empty() && feed.List(list).At(static_cast<size_t>(index)).m_enclosureUrl.empty())
        url = RelativeAddress(m_path, feed.m_location.m_folder);
    // A file outside the feed's folder gives no address; the article's address then stays as it
    // was, though length and type are still written.
    if (!url.empty())
        editor.SetArticleField(list, id, FeedField::kEnclosureUrl, url);
    // The cast loses nothing, as Read refuses files longer than INT_MAX.
    editor.SetArticleField(list, id, FeedField::kEnclosureLength, static_cast<int>(m_length));
    editor.SetArticleField(list, id, FeedField::kEnclosureType, m_type);
    // Rounded to whole seconds: 90.5 becomes 91, written 0:01:31. Without a duration the empty
    // string clears the element.
    const std::string duration = m_seconds ? CPodcastFields::FormatDuration(std::llround(*m_seconds)) : std::string();
    CPodcastFields::Write(editor, list, id, kTakeStep,
        CPodcastFields::Set(feed.List(list).At(static_cast<size_t>(index)).m_extensions, feed.m_channel.m_namespaces,
            CPodcastFields::kDuration, duration));
    return true;
}

/*
 * Builds an MP4 file from FFmpeg encoders kept in one State that the writer owns. open checks the
 * settings, opens the H.264 encoder and, if asked, the AAC encoder, adds their streams, opens the
 * file and writes the header; a writer is returned only once all of that has worked. appendStill
 * converts one picture to yuv420p and sends it once per frame. appendAudio buffers interleaved
 * samples until an encoder frame's worth is ready. Both pass every packet the encoders yield
 * through drain into the interleaving muxer. finish flushes audio, then video, then writes the
 * trailer and closes the file, after which appends fail and a second finish returns at once.
 */
#include "platform/video/Mp4Writer.h"

#include "platform/Platform.h"
#include "platform/video/FFmpegHandles.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <vector>

namespace zova::video {

// Time stamps here are in each codec's own time base: frame numbers for video, sample counts for
// audio.
struct Mp4Writer::State {
    OutputContextPtr format;
    CodecContextPtr videoCodec;
    CodecContextPtr audioCodec;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsPtr scaler;
    FramePtr audioFrame;
    PacketPtr packet;
    std::vector<float> pendingAudio; // interleaved, less than one encoder frame
    // Next video time stamp in units of 1/fps; it also counts the frames sent, which
    // videoFramesWritten reports.
    std::int64_t videoPts = 0;
    // Next audio time stamp, advanced by the sample count of each frame sent, short final frame
    // included.
    std::int64_t audioPts = 0;
    // Sample frames accepted by appendAudio, counted on arrival, so it includes those still
    // buffered in pendingAudio.
    std::int64_t audioFramesIn = 0;
    bool headerWritten = false;
    // Set at the start of finish, so a finish that fails part way is not run again.
    bool finished = false;
    VideoSettings video;
    std::optional<AudioSettings> audio;

    Expected<void, QString> drain(AVCodecContext* codec, AVStream* stream);
    Expected<void, QString> encodeAudioFrame(int samples);
};

namespace {

// Joins a fixed description and FFmpeg's text for the code as "what: text".
Unexpected<QString> fail(const char* what, int code)
{
    return unexpected(QString::fromLatin1(what) + QStringLiteral(": ") + ffmpegError(code));
}

} // namespace

Mp4Writer::Mp4Writer(std::unique_ptr<State> state)
    : m_state(std::move(state))
{
}

Mp4Writer::~Mp4Writer() = default;

Expected<std::unique_ptr<Mp4Writer>, QString> Mp4Writer::open(
    const QString& path, const VideoSettings& video, const std::optional<AudioSettings>& audio)
{
    // Even sizes are required because yuv420p halves both chroma dimensions; for example, a width
    // of 1921 is refused before any FFmpeg object is made.
    if (video.width <= 0 || video.height <= 0 || video.width % 2 || video.height % 2 || video.fps <= 0)
        return unexpected(QStringLiteral("The video size must be even and the frame rate positive."));
    // FFmpeg reports failures through our errors; keep its encoder statistics quiet.
    av_log_set_level(AV_LOG_ERROR);
    auto s = std::make_unique<State>();
    s->video = video;
    s->audio = audio;
    const QByteArray file = path.toUtf8();

    AVFormatContext* fmt = nullptr;
    // Naming "mp4" picks the muxer whatever the path's extension is.
    if (int rc = avformat_alloc_output_context2(&fmt, nullptr, "mp4", file.constData()); rc < 0 || !fmt)
        return fail("Could not create the MP4 container", rc);
    s->format.reset(fmt);

    const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
    if (!h264)
        return unexpected(QStringLiteral("The H.264 encoder libx264 is not available."));
    s->videoCodec.reset(avcodec_alloc_context3(h264));
    AVCodecContext* vc = s->videoCodec.get();
    vc->width = video.width;
    vc->height = video.height;
    // A time base of 1/fps makes each pts a frame number: at 30 fps, pts 45 is 1.5 s.
    vc->time_base = AVRational { 1, video.fps };
    vc->framerate = AVRational { video.fps, 1 };
    vc->pix_fmt = AV_PIX_FMT_YUV420P;
    vc->bit_rate = video.bitRate;
    vc->gop_size = video.keyFrameInterval;
    vc->colorspace = AVCOL_SPC_BT709;
    vc->color_primaries = AVCOL_PRI_BT709;
    vc->color_trc = AVCOL_TRC_BT709;
    // Limited range here matches the output range that appendStill sets on the scaler.
    vc->color_range = AVCOL_RANGE_MPEG;
    vc->profile = FF_PROFILE_H264_HIGH;
    // When the container asks for global headers, the encoder puts its parameter sets in
    // extradata, which avcodec_parameters_from_context then copies to the stream.
    if (fmt->oformat->flags & AVFMT_GLOBALHEADER)
        vc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* opts = nullptr;
    av_dict_set(&opts, "profile", "high", 0);
    av_dict_set(&opts, "preset", video.preset.toUtf8().constData(), 0);
    // A key frame at least every interval, never later because of scene detection.
    av_dict_set(&opts, "x264-params", QStringLiteral("keyint=%1").arg(video.keyFrameInterval).toUtf8().constData(), 0);
    // avcodec_open2 removes the options it recognises from opts; whatever is left is freed either
    // way.
    const int rc = avcodec_open2(vc, h264, &opts);
    av_dict_free(&opts);
    if (rc < 0)
        return fail("Could not open the H.264 encoder", rc);
    s->videoStream = avformat_new_stream(fmt, nullptr);
    if (!s->videoStream)
        return unexpected(QStringLiteral("Could not add the video stream."));
    // The muxer may still change the stream's time base in avformat_write_header, which is why
    // drain rescales every packet.
    s->videoStream->time_base = vc->time_base;
    s->videoStream->avg_frame_rate = vc->framerate;
    if (int r = avcodec_parameters_from_context(s->videoStream->codecpar, vc); r < 0)
        return fail("Could not set up the video stream", r);

    if (audio) {
        const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!aac)
            return unexpected(QStringLiteral("The AAC encoder is not available."));
        s->audioCodec.reset(avcodec_alloc_context3(aac));
        AVCodecContext* ac = s->audioCodec.get();
        // Planar float matches what encodeAudioFrame writes: one plane per channel.
        ac->sample_fmt = AV_SAMPLE_FMT_FLTP;
        ac->sample_rate = audio->sampleRate;
        av_channel_layout_default(&ac->ch_layout, audio->channels);
        ac->bit_rate = audio->bitRate;
        ac->time_base = AVRational { 1, audio->sampleRate };
        if (fmt->oformat->flags & AVFMT_GLOBALHEADER)
            ac->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (int r = avcodec_open2(ac, aac, nullptr); r < 0)
            return fail("Could not open the AAC encoder", r);
        s->audioStream = avformat_new_stream(fmt, nullptr);
        if (!s->audioStream)
            return unexpected(QStringLiteral("Could not add the sound stream."));
        s->audioStream->time_base = ac->time_base;
        if (int r = avcodec_parameters_from_context(s->audioStream->codecpar, ac); r < 0)
            return fail("Could not set up the sound stream", r);
        s->audioFrame.reset(av_frame_alloc());
        s->audioFrame->format = ac->sample_fmt;
        // frame_size is known only after avcodec_open2; this one frame is allocated at that size
        // and reused for every audio frame.
        s->audioFrame->nb_samples = ac->frame_size;
        s->audioFrame->sample_rate = ac->sample_rate;
        av_channel_layout_copy(&s->audioFrame->ch_layout, &ac->ch_layout);
        if (int r = av_frame_get_buffer(s->audioFrame.get(), 0); r < 0)
            return fail("Could not allocate a sound frame", r);
    }

    // The file is created only after both encoders have opened, so a missing encoder leaves no
    // file behind.
    if (int r = avio_open(&fmt->pb, file.constData(), AVIO_FLAG_WRITE); r < 0)
        return fail("Could not open the video file", r);
    AVDictionary* muxOpts = nullptr;
    // faststart makes the muxer move the index to the front of the file during av_write_trailer.
    av_dict_set(&muxOpts, "movflags", "+faststart", 0);
    const int hr = avformat_write_header(fmt, &muxOpts);
    av_dict_free(&muxOpts);
    if (hr < 0)
        return fail("Could not write the MP4 header", hr);
    s->headerWritten = true;
    // This one packet is reused by drain for every receive.
    s->packet.reset(av_packet_alloc());
    return std::unique_ptr<Mp4Writer>(new Mp4Writer(std::move(s)));
}

Expected<void, QString> Mp4Writer::State::drain(AVCodecContext* codec, AVStream* stream)
{
    // Pulls packets until the encoder needs more input (EAGAIN) or is fully flushed (EOF); both
    // count as success.
    while (true) {
        const int rc = avcodec_receive_packet(codec, packet.get());
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return {};
        if (rc < 0)
            return fail("Encoding failed", rc);
        // For example, pts 30 in 1/30 becomes 15360 if the muxer chose 1/15360 for the stream.
        av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // av_interleaved_write_frame takes the packet's data and leaves it blank, so the same
        // packet can receive again.
        const int wr = av_interleaved_write_frame(format.get(), packet.get());
        if (wr < 0)
            return fail("Could not write to the video file", wr);
    }
}

Expected<void, QString> Mp4Writer::appendStill(
    const QImage& picture, std::int64_t frameCount, const std::atomic<bool>* stop)
{
    State& s = *m_state;
    if (s.finished)
        return unexpected(QStringLiteral("The video is already finished."));
    // Converting only when needed avoids a copy when the caller already supplies the expected
    // format.
    const QImage bgra = picture.format() == QImage::Format_ARGB32_Premultiplied
        ? picture
        : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (bgra.width() != s.video.width || bgra.height() != s.video.height)
        return unexpected(QStringLiteral("The picture does not have the video's size."));
    // sws_getCachedContext reuses or frees the context it is handed, so release passes it in
    // without reset freeing it first.
    s.scaler.reset(sws_getCachedContext(s.scaler.release(), bgra.width(), bgra.height(), AV_PIX_FMT_BGRA, s.video.width,
        s.video.height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!s.scaler)
        return unexpected(QStringLiteral("Could not convert the picture to yuv420p."));
    // Full-range RGB in, limited-range BT.709 out.
    sws_setColorspaceDetails(s.scaler.get(), sws_getCoefficients(SWS_CS_ITU709), 1, sws_getCoefficients(SWS_CS_ITU709),
        0, 0, 1 << 16, 1 << 16);
    // A fresh frame is made for each still; the encoder holds its own reference to the previous
    // one.
    FramePtr yuv(av_frame_alloc());
    yuv->format = AV_PIX_FMT_YUV420P;
    yuv->width = s.video.width;
    yuv->height = s.video.height;
    yuv->colorspace = AVCOL_SPC_BT709;
    yuv->color_range = AVCOL_RANGE_MPEG;
    if (int r = av_frame_get_buffer(yuv.get(), 0); r < 0)
        return fail("Could not allocate a video frame", r);
    // Packed BGRA has a single plane, hence one pointer and one stride.
    const uint8_t* src[1] = { bgra.constBits() };
    const int srcStride[1] = { int(bgra.bytesPerLine()) };
    sws_scale(s.scaler.get(), src, srcStride, 0, bgra.height(), yuv->data, yuv->linesize);
    // The encoder keeps its own reference to the frame, so the same picture can be
    // sent again with the next time stamp.
    for (std::int64_t i = 0; i < frameCount; ++i) {
        // Checked before each frame, so after a stop videoPts equals the number of frames actually
        // sent.
        if (stop && stop->load(std::memory_order_relaxed))
            return unexpected(QStringLiteral("The video was stopped."));
        yuv->pts = s.videoPts++;
        if (int r = avcodec_send_frame(s.videoCodec.get(), yuv.get()); r < 0)
            return fail("Encoding failed", r);
        // Draining after every send keeps packets from piling up inside the encoder.
        if (auto d = s.drain(s.videoCodec.get(), s.videoStream); !d)
            return d;
    }
    return {};
}

Expected<void, QString> Mp4Writer::State::encodeAudioFrame(int samples)
{
    AVFrame* f = audioFrame.get();
    // If the encoder still references the buffer, this gives the frame a new one, so data already
    // sent is not overwritten.
    if (int r = av_frame_make_writable(f); r < 0)
        return fail("Could not prepare a sound frame", r);
    const int channels = audio->channels;
    f->nb_samples = samples;
    // De-interleaves: with 2 channels, pending L0 R0 L1 R1 becomes plane 0 L0 L1 and plane 1 R0
    // R1.
    for (int c = 0; c < channels; ++c) {
        auto* plane = reinterpret_cast<float*>(f->data[c]);
        for (int i = 0; i < samples; ++i)
            plane[i] = pendingAudio[size_t(i * channels + c)];
    }
    // Only the consumed samples are removed; any remainder stays at the front for the next frame.
    pendingAudio.erase(pendingAudio.begin(), pendingAudio.begin() + ptrdiff_t(samples) * channels);
    f->pts = audioPts;
    audioPts += samples;
    if (int r = avcodec_send_frame(audioCodec.get(), f); r < 0)
        return fail("Sound encoding failed", r);
    return drain(audioCodec.get(), audioStream);
}

Expected<void, QString> Mp4Writer::appendAudio(const float* samples, std::int64_t frames)
{
    State& s = *m_state;
    if (!s.audioCodec)
        return unexpected(QStringLiteral("The video has no sound track."));
    if (s.finished)
        return unexpected(QStringLiteral("The video is already finished."));
    const int channels = s.audio->channels;
    // frames counts sample frames, so frames × channels floats are read from samples.
    s.pendingAudio.insert(s.pendingAudio.end(), samples, samples + frames * channels);
    s.audioFramesIn += frames;
    const int frameSize = s.audioCodec->frame_size;
    // Only whole encoder frames are sent: with a frame_size of 1024, mono, and 2500 samples
    // buffered, two frames go out and 452 samples stay.
    while (std::int64_t(s.pendingAudio.size()) >= std::int64_t(frameSize) * channels)
        if (auto r = s.encodeAudioFrame(frameSize); !r)
            return r;
    return {};
}

Expected<void, QString> Mp4Writer::finish()
{
    State& s = *m_state;
    if (s.finished)
        return {};
    s.finished = true;
    if (s.audioCodec) {
        // The leftover tail, shorter than frame_size, goes out as a final short frame.
        if (!s.pendingAudio.empty())
            if (auto r = s.encodeAudioFrame(int(s.pendingAudio.size()) / s.audio->channels); !r)
                return r;
        // A null frame starts the flush; drain then runs until EOF.
        avcodec_send_frame(s.audioCodec.get(), nullptr);
        if (auto r = s.drain(s.audioCodec.get(), s.audioStream); !r)
            return r;
    }
    // Audio is flushed before video; the interleaving muxer orders the packets by time.
    avcodec_send_frame(s.videoCodec.get(), nullptr);
    if (auto r = s.drain(s.videoCodec.get(), s.videoStream); !r)
        return r;
    // The trailer writes the index, which faststart moves to the front.
    if (int r = av_write_trailer(s.format.get()); r < 0)
        return fail("Could not finish the MP4 file", r);
    if (int r = avio_closep(&s.format->pb); r < 0)
        return fail("Could not close the video file", r);
    return {};
}

std::int64_t Mp4Writer::videoFramesWritten() const { return m_state->videoPts; }

std::int64_t Mp4Writer::audioFramesWritten() const { return m_state->audioFramesIn; }

} // namespace zova::video

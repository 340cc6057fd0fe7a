/*
 * Encodes a Sound as a complete Ogg Vorbis stream held in memory. The header packets go out first,
 * then the samples pass in blocks through analysis, the bitrate manager and the Ogg stream, and
 * finished pages are appended to one byte vector. The library states are set up in order of
 * dependence and cleared in reverse, so a new state needs a place in both sequences.
 */
#include "ogg_file.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace burrow::audiogen {
namespace {

void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> EncodeOgg(const Sound& sound, float quality) {
  const std::vector<float>& samples = sound.samples;
  const auto channels = static_cast<std::size_t>(sound.channels);
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, sound.channels, sound.rate, quality) != 0)
    throw std::runtime_error("vorbis_encode_init_vbr");
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);

  std::vector<std::uint8_t> out;
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &header, &comments, &codebooks);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &comments);
  ogg_stream_packetin(&stream, &codebooks);
  // Flushing closes the page even when it is not full, so the audio packets start on a fresh page,
  // as Vorbis in Ogg requires.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

  constexpr int kBlock = 1024;
  const std::size_t frames = sound.Frames();
  // 2500 frames go in as 1024, 1024, 452 and then 0; the zero pass still drains the encoder before
  // the loop ends.
  for (std::size_t done = 0;;) {
    const int count = static_cast<int>(std::min<std::size_t>(kBlock, frames - done));
    if (count > 0) {
      // Interleaved in, one array per channel out.
      float** buffer = vorbis_analysis_buffer(&dsp, count);
      for (int i = 0; i < count; ++i)
        for (std::size_t c = 0; c < channels; ++c) buffer[c][i] = samples[(done + static_cast<std::size_t>(i)) * channels + c];
      done += static_cast<std::size_t>(count);
    }
    vorbis_analysis_wrote(&dsp, count);  // 0 marks the end of the stream
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      // The null packet leaves the output to the bitrate manager, which the inner loop then
      // empties.
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) Append(out, page);
      }
    }
    if (count == 0) break;
  }
  while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace burrow::audiogen

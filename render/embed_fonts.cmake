# Writes the assembly file that includes the font files byte for byte. Each
# file's hash goes into the text too, so that a compiler cache, which sees
# only the text, never hands back an object made from other fonts.
foreach(font IN ITEMS INTER_FONT INTER_DISPLAY_FONT MONO_FONT)
  file(SHA256 ${${font}} ${font}_HASH)
endforeach()
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)

# cmake -DIMAGE=pilmo.dat -DOUTPUT=intro_image_digest.cpp -P write_image_digest.cmake
# Writes the size and SHA-256 of IMAGE as the definition of intro_image_file.
file(SIZE ${IMAGE} bytes)
file(SHA256 ${IMAGE} digest)
string(REGEX REPLACE "(..)" "0x\\1, " digest_bytes ${digest})
file(WRITE ${OUTPUT}.new
  "// Written by the build from the pilmo.dat of its folder.\n"
  "#include \"app/session/built_in_intro.h\"\n\n"
  "const ImageFile intro_image_file = {${bytes}u, {${digest_bytes}}};\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)

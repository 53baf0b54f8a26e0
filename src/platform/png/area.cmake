# PNG files with libpng; their image data deflated in bands side by side, by our own
# deflater at the default level and by libdeflate at the others.
pkg_check_modules(ZOVA_PNG REQUIRED IMPORTED_TARGET libpng zlib libdeflate)
    target_link_libraries(zova_platform PRIVATE PkgConfig::ZOVA_PNG)

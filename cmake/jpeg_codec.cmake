# The bundled JPEG codec (libjpeg-turbo, tools/jpeg-codec.sh), built once per build tree for the
# tree's processor and linked statically as kv_jpeg_codec.
set(KV_JPEG_PREFIX ${CMAKE_BINARY_DIR}/jpeg-codec)
execute_process(COMMAND ${CMAKE_SOURCE_DIR}/tools/jpeg-codec.sh ${CMAKE_SYSTEM_PROCESSOR}
    ${KV_JPEG_PREFIX} RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${said}")
endif()
message(NOTICE "${said}")
add_library(kv_jpeg_codec STATIC IMPORTED GLOBAL)
set_target_properties(kv_jpeg_codec PROPERTIES IMPORTED_LOCATION ${KV_JPEG_PREFIX}/lib/libjpeg.a
    INTERFACE_INCLUDE_DIRECTORIES ${KV_JPEG_PREFIX}/include)

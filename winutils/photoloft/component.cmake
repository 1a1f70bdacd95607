target_link_libraries(kv_photoloft PUBLIC kv_upload kv_compose kv_imaging kv_net kv_zip kv_notices kv_ui kv_lang kv_frame
    kv_common ole32 oleaut32 uuid gdiplus comdlg32)

# The frames, layouts and lists installed beside the library.
include(${CMAKE_SOURCE_DIR}/tools/framegen/framegen.cmake)

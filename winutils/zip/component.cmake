target_link_libraries(kv_zip PUBLIC kv_common ${KV_ZLIB})

target_link_libraries(kv_frame PUBLIC kv_common gdiplus advapi32 user32)
